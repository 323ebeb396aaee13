// Pattern-filled bars and polygons.
#include <algorithm>
#include <cmath>
#include <vector>

#include "ui/platform/canvas.h"
#include "ui/platform/line_raster.h"

namespace velmo {

// Fills canvas row y from x1 to x2 (inclusive, canvas coordinates).
void Canvas::fillSpan(int y, int x1, int x2, const Clip& clip) {
  if (y < clip.top || y > clip.bottom) return;
  x1 = std::max(x1, clip.left);
  x2 = std::min(x2, clip.right);
  if (x1 > x2) return;
  const std::uint8_t bits = state_.fillPattern[static_cast<std::size_t>(y & 7)];
  const std::uint8_t fore = state_.fillColour;
  const std::uint8_t back = state_.backgroundColour;
  std::uint8_t* p = row(y);
  if (bits == 0xFF || bits == 0) {
    std::fill(p + x1, p + x2 + 1, bits != 0 ? fore : back);
    return;
  }
  for (int x = x1; x <= x2; ++x) p[x] = ((bits >> (7 - (x & 7))) & 1) ? fore : back;
}

void Canvas::bar(int left, int top, int right, int bottom) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  const Clip clip = clipRect();
  const int ox = state_.viewport.left;
  const int oy = state_.viewport.top;
  const long long t = std::max<long long>(static_cast<long long>(top) + oy, clip.top);
  const long long b = std::min<long long>(static_cast<long long>(bottom) + oy, clip.bottom);
  const long long l = std::max<long long>(static_cast<long long>(left) + ox, clip.left);
  const long long r = std::min<long long>(static_cast<long long>(right) + ox, clip.right);
  for (long long y = t; y <= b; ++y) {
    fillSpan(static_cast<int>(y), static_cast<int>(l), static_cast<int>(r), clip);
  }
}

void Canvas::fillPolygon(std::span<const Point> points) {
  if (points.empty()) return;
  const Clip clip = clipRect();
  const long long ox = state_.viewport.left;
  const long long oy = state_.viewport.top;

  long long minY = points[0].y, maxY = points[0].y;
  for (const Point& p : points) {
    minY = std::min<long long>(minY, p.y);
    maxY = std::max<long long>(maxY, p.y);
  }
  minY = std::max(minY + oy, static_cast<long long>(clip.top)) - oy;
  maxY = std::min(maxY + oy, static_cast<long long>(clip.bottom)) - oy;

  // The inside: on each row through pixel centres, the spans between pairs
  // of edge crossings (an edge covers the rows from its upper end up to but
  // not including its lower end, so vertices are counted once).
  std::vector<double> crossings;
  for (long long y = minY; y <= maxY; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < points.size(); ++i) {
      const Point& a = points[i];
      const Point& b = points[(i + 1) % points.size()];
      if (a.y == b.y) continue;
      const Point& upper = a.y < b.y ? a : b;
      const Point& lower = a.y < b.y ? b : a;
      if (y < upper.y || y >= lower.y) continue;
      crossings.push_back(upper.x + static_cast<double>(y - upper.y) * (lower.x - upper.x) /
                                        static_cast<double>(lower.y - upper.y));
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2) {
      const double from = std::ceil(crossings[i]) + static_cast<double>(ox);
      const double to = std::floor(crossings[i + 1]) + static_cast<double>(ox);
      if (from > to) continue;
      fillSpan(static_cast<int>(y + oy), static_cast<int>(std::max<double>(from, clip.left)),
               static_cast<int>(std::min<double>(to, clip.right)), clip);
    }
  }

  // The boundary, on the raster of lines, so that a filled polygon covers
  // exactly what its outline would.
  const RasterBounds bounds{clip.left, clip.top, clip.right, clip.bottom};
  for (std::size_t i = 0; i < points.size(); ++i) {
    const Point& a = points[i];
    const Point& b = points[(i + 1) % points.size()];
    walkLine(static_cast<int>(a.x + ox), static_cast<int>(a.y + oy), static_cast<int>(b.x + ox),
             static_cast<int>(b.y + oy), bounds, 0, false,
             [&](std::int64_t, int x, int y, bool) { fillSpan(y, x, x, clip); });
  }
}

}  // namespace velmo
