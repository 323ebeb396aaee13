#pragma once
// A rectangle of the screen picture as printing reads it back: pixel (x, y)
// of the area is the screen pixel at (left + x, top + y). Pixels outside the
// screen read as the background colour 0.

#include <cstdint>

namespace velmo {

class Canvas;

struct ScreenArea {
  const Canvas* screen = nullptr;
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;

  // Nothing to read: no screen, no size, or no pixel of it on the screen.
  bool empty() const;
  std::uint8_t pixel(int x, int y) const;
  // The pixel prints as a dot (any colour but the background).
  bool dark(int x, int y) const { return pixel(x, y) != 0; }
};

}  // namespace velmo
