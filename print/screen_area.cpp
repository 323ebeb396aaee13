/*
 * Maps area coordinates onto the screen picture and clips twice, first to the area and then to the
 * screen, so a rectangle partly off the screen can still be read.
 */
#include "print/screen_area.h"

#include "ui/platform/canvas.h"

namespace velmo {

bool ScreenArea::empty() const {
  if (!screen || width <= 0 || height <= 0) return true;
  return left + width <= 0 || top + height <= 0 || left >= screen->width() || top >= screen->height();
}

std::uint8_t ScreenArea::pixel(int x, int y) const {
  if (!screen || x < 0 || y < 0 || x >= width || y >= height) return 0;
  const int sx = left + x;
  const int sy = top + y;
  if (sx < 0 || sy < 0 || sx >= screen->width() || sy >= screen->height()) return 0;
  return screen->row(sy)[sx];
}

}  // namespace velmo
