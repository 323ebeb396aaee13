/*
 * Computes window rectangles with plain integer arithmetic and keeps no state between calls. Sizes
 * are settled before positions, so that the ranges used for clamping stay in order. Divisions
 * round down, and the code is arranged so that this leaves no gaps between tiles and does not push
 * a cascade below its minimum size.
 */
#include "ui/toolkit/window_layout.h"

#include <algorithm>
#include <cmath>

namespace velmo {

std::vector<TRect> tileRects(const TRect& area, int count) {
  std::vector<TRect> cells;
  if (count <= 0) return cells;
  // Rounds the square root up; the loop below takes back a column if floating point gave one too
  // many. For 5 windows this gives 3 columns with 1, 2 and 2 rows.
  int cols = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  while (cols > 1 && (cols - 1) * (cols - 1) >= count) --cols;
  const int baseRows = count / cols;
  const int extra = count % cols;  // the last `extra` columns get one row more
  const int w = area.width();
  const int h = area.height();
  for (int col = 0; col < cols; ++col) {
    const int rows = baseRows + (col >= cols - extra ? 1 : 0);
    // Each edge is computed from the full width, so neighbours share it and the remainder is
    // spread: 100 pixels in 3 columns give edges at 0, 33, 66 and 100.
    const int x1 = area.a.x + w * col / cols;
    const int x2 = area.a.x + w * (col + 1) / cols;
    for (int row = 0; row < rows; ++row) {
      const int y1 = area.a.y + h * row / rows;
      const int y2 = area.a.y + h * (row + 1) / rows;
      cells.emplace_back(x1, y1, x2, y2);
    }
  }
  return cells;
}

std::vector<TRect> cascadeRects(const TRect& area, int count, TPoint minSize) {
  std::vector<TRect> rects;
  if (count <= 0) return rects;
  TPoint step = kCascadeStep;
  // Guards the division by count - 1. With 100 pixels to spare and 21 windows the horizontal step
  // is min(8, 100 / 20) = 5; with none to spare it is 0.
  if (count > 1) {
    const int roomX = std::max(0, area.width() - minSize.x);
    const int roomY = std::max(0, area.height() - minSize.y);
    step.x = std::min(step.x, roomX / (count - 1));
    step.y = std::min(step.y, roomY / (count - 1));
  }
  for (int i = 0; i < count; ++i)
    rects.emplace_back(area.a.x + i * step.x, area.a.y + i * step.y, area.b.x, area.b.y);
  return rects;
}

TRect fitRect(const TRect& r, const TRect& limits) {
  const int w = std::min(r.width(), limits.width());
  const int h = std::min(r.height(), limits.height());
  // Since w is at most the width of limits, the upper bound cannot fall below the lower one.
  // Within 0..100, a span of 80..130 becomes 50..100.
  const int x = std::clamp(r.a.x, limits.a.x, limits.b.x - w);
  const int y = std::clamp(r.a.y, limits.a.y, limits.b.y - h);
  return TRect(x, y, x + w, y + h);
}

TRect dragRect(const TRect& bounds, TPoint delta, DragMode mode, const TRect& limits,
               TPoint minSize, TPoint maxSize) {
  TRect r = bounds;
  if (mode == DragMode::Move) {
    // Along an axis where the window fits the limits it stays inside them;
    // one as large as the limits (a zoomed window) may move half its size
    // out, so that it still moves at all.
    auto place = [](int start, int size, int low, int high) {
      // Within 0..300, a window 100 wide dragged to 250 stops at 200, while one 300 wide may start
      // anywhere from -150 to 150.
      if (size < high - low) return std::max(low, std::min(start, high - size));
      return std::clamp(start, low - size / 2, low + size / 2);
    };
    const int x = place(r.a.x + delta.x, r.width(), limits.a.x, limits.b.x);
    const int y = place(r.a.y + delta.y, r.height(), limits.a.y, limits.b.y);
    return TRect(x, y, x + r.width(), y + r.height());
  }
  // The inner max keeps the clamp range valid when maxSize is below minSize.
  int w = std::clamp(r.width() + delta.x, minSize.x, std::max(minSize.x, maxSize.x));
  int h = std::clamp(r.height() + delta.y, minSize.y, std::max(minSize.y, maxSize.y));
  // The minimum wins over the limits: with 50 pixels left and a minimum of 72, a wider window
  // stops at 72. One already narrower than the minimum has its own width as the floor.
  w = std::max(std::min(w, limits.b.x - r.a.x), std::min(minSize.x, r.width()));
  h = std::max(std::min(h, limits.b.y - r.a.y), std::min(minSize.y, r.height()));
  return TRect(r.a.x, r.a.y, r.a.x + w, r.a.y + h);
}

// Asks in ascending order and stops at the first free number; a limit below 1 gives 0 without
// asking.
int lowestFreeNumber(const std::function<bool(int)>& taken, int limit) {
  for (int n = 1; n <= limit; ++n)
    if (!taken(n)) return n;
  return 0;
}

}  // namespace velmo
