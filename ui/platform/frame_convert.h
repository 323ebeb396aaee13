#pragma once
// Turning the indexed screen into 32-bit pixels for a window.

#include <cstdint>

#include "ui/platform/canvas.h"

namespace velmo {

// Writes the canvas as 0xAARRGGBB pixels (alpha 0xFF) through its palette;
// `pitch` is the distance between output rows in pixels.
void expandToArgb(const Canvas& canvas, std::uint32_t* out, int pitch);

}  // namespace velmo
