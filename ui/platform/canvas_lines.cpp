// Patterned thin and thick lines, rectangles and polygon outlines.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "ui/platform/canvas.h"
#include "ui/platform/line_raster.h"

namespace velmo {

// Draws the line in canvas coordinates, without its end point when
// excludeEnd is set; `step` is the pattern position of the first pixel and
// is advanced past the last.
void Canvas::patternedLine(int x1, int y1, int x2, int y2, int& step, const Clip& clip,
                           bool excludeEnd) {
  const std::uint16_t pattern = state_.linePattern;
  const bool thick = state_.lineWidth == LineWidth::Thick;
  const WriteMode mode = state_.writeMode;
  const std::uint8_t colour = state_.colour;
  const int startStep = step;
  const std::int64_t count = walkLine(
      x1, y1, x2, y2, {clip.left, clip.top, clip.right, clip.bottom}, thick ? 1 : 0, excludeEnd,
      [&](std::int64_t i, int x, int y, bool xMajor) {
        if (((pattern >> (15 - ((startStep + i) & 15))) & 1) == 0) return;
        plot(x, y, colour, mode, clip);
        if (!thick) return;
        // The neighbours across the line.
        if (xMajor) {
          plot(x, y - 1, colour, mode, clip);
          plot(x, y + 1, colour, mode, clip);
        } else {
          plot(x - 1, y, colour, mode, clip);
          plot(x + 1, y, colour, mode, clip);
        }
      });
  step = static_cast<int>((startStep + count) & 15);
}

void Canvas::line(int x1, int y1, int x2, int y2) {
  const int ox = state_.viewport.left;
  const int oy = state_.viewport.top;
  int step = 0;
  patternedLine(x1 + ox, y1 + oy, x2 + ox, y2 + oy, step, clipRect());
}

void Canvas::lineTo(int x, int y) {
  line(state_.position.x, state_.position.y, x, y);
  state_.position = {x, y};
}

void Canvas::rectangle(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Clip clip = clipRect();
  const int ox = state_.viewport.left;
  const int oy = state_.viewport.top;
  // A thick outline is three nested thin ones, so no pixel is written twice.
  const LineWidth width = state_.lineWidth;
  state_.lineWidth = LineWidth::Thin;
  const int grow = width == LineWidth::Thick ? 1 : 0;
  for (int g = -grow; g <= grow; ++g) {
    const int l = left + ox - g, t = top + oy - g, r = right + ox + g, b = bottom + oy + g;
    if (l > r || t > b) continue;
    int step = 0;
    if (l == r || t == b) {
      patternedLine(l, t, r, b, step, clip);
      continue;
    }
    // Clockwise from the top-left corner; each side stops before the next
    // side's first pixel.
    patternedLine(l, t, r, t, step, clip, true);
    patternedLine(r, t, r, b, step, clip, true);
    patternedLine(r, b, l, b, step, clip, true);
    patternedLine(l, b, l, t, step, clip, true);
  }
  state_.lineWidth = width;
}

void Canvas::drawPolygon(std::span<const Point> points) {
  if (points.empty()) return;
  const Clip clip = clipRect();
  const int ox = state_.viewport.left;
  const int oy = state_.viewport.top;
  int step = 0;
  // Every edge is drawn without its end point, which the next edge starts
  // with, so shared corners are written once.
  bool drawn = false;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    if (a == b) continue;
    patternedLine(a.x + ox, a.y + oy, b.x + ox, b.y + oy, step, clip, true);
    drawn = true;
  }
  // All points the same: the outline is that one pixel.
  if (!drawn) {
    patternedLine(points[0].x + ox, points[0].y + oy, points[0].x + ox, points[0].y + oy, step,
                  clip);
  }
}

}  // namespace velmo
