/*
 * Builds the two standard colour tables, each once on first use, and hands out references that
 * stay valid until the program ends. The larger one starts with the same 16 colours.
 */
#include "ui/platform/palette.h"

namespace velmo {
namespace {

// The EGA colours as a VGA card shows them (6-bit DAC values 0, 21, 42, 63
// scaled to 8 bits; brown has its green halved).
constexpr std::array<Rgb, 16> kEgaColours = {{
    {0x00, 0x00, 0x00}, {0x00, 0x00, 0xAA}, {0x00, 0xAA, 0x00}, {0x00, 0xAA, 0xAA},
    {0xAA, 0x00, 0x00}, {0xAA, 0x00, 0xAA}, {0xAA, 0x55, 0x00}, {0xAA, 0xAA, 0xAA},
    {0x55, 0x55, 0x55}, {0x55, 0x55, 0xFF}, {0x55, 0xFF, 0x55}, {0x55, 0xFF, 0xFF},
    {0xFF, 0x55, 0x55}, {0xFF, 0x55, 0xFF}, {0xFF, 0xFF, 0x55}, {0xFF, 0xFF, 0xFF},
}};

Palette makePalette16() {
  // Entries past the first 16 stay zero, that is black.
  Palette p{};
  for (std::size_t i = 0; i < kEgaColours.size(); ++i) p[i] = kEgaColours[i];
  return p;
}

Palette makePalette256() {
  Palette p = makePalette16();
  for (int i = 0; i < 16; ++i) {
    // Sixteen greys in steps of 17, from 0 to 255.
    const auto v = static_cast<std::uint8_t>(i * 255 / 15);
    p[static_cast<std::size_t>(16 + i)] = {v, v, v};
  }
  std::size_t n = 32;
  for (int r = 0; r < 6; ++r) {
    for (int g = 0; g < 6; ++g) {
      for (int b = 0; b < 6; ++b) {
        // Blue runs fastest, so a colour sits at 32 + 36r + 6g + b: full red (5, 0, 0) is entry
        // 212.
        p[n++] = {static_cast<std::uint8_t>(r * 51), static_cast<std::uint8_t>(g * 51),
                  static_cast<std::uint8_t>(b * 51)};
      }
    }
  }
  // Greys fill what is left after entry 247, starting at 24, 52, 80.
  for (int i = 0; n < p.size(); ++i) {
    const auto v = static_cast<std::uint8_t>(24 + i * 28);
    p[n++] = {v, v, v};
  }
  return p;
}

}  // namespace

const Palette& standardPalette16() {
  static const Palette kPalette = makePalette16();
  return kPalette;
}

const Palette& standardPalette256() {
  static const Palette kPalette = makePalette256();
  return kPalette;
}

}  // namespace velmo
