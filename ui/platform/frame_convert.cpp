/*
 * Converts a palette-indexed canvas to 32-bit pixels by building a 256-entry colour table once per
 * call and mapping each pixel through it.
 */
#include "ui/platform/frame_convert.h"

#include <array>

namespace velmo {

void expandToArgb(const Canvas& canvas, std::uint32_t* out, int pitch) {
  std::array<std::uint32_t, 256> lookup{};
  for (std::size_t i = 0; i < lookup.size(); ++i) {
    const Rgb& c = canvas.palette()[i];
    // Red 0x12, green 0x34 and blue 0x56 give 0xFF123456.
    lookup[i] = 0xFF000000u | std::uint32_t{c.r} << 16 | std::uint32_t{c.g} << 8 | c.b;
  }
  for (int y = 0; y < canvas.height(); ++y) {
    const std::uint8_t* in = canvas.row(y);
    std::uint32_t* to = out + static_cast<std::ptrdiff_t>(y) * pitch;
    for (int x = 0; x < canvas.width(); ++x) to[x] = lookup[in[x]];
  }
}

}  // namespace velmo
