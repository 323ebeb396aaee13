#pragma once
// The pixel walk of a straight line, shared by patterned lines and by the
// boundary of filled polygons. Pixel i of the line from (x1, y1) lies at
// major coordinate start + i and minor coordinate start +
// (2 i minor + major) div (2 major), i = 0 … major. Indices whose pixels
// cannot lie within the bounds (widened by `margin`) are skipped without
// being visited, so a line to a far-away point costs only its visible part.

#include <algorithm>
#include <cstdint>
#include <cstdlib>

namespace velmo {

struct RasterBounds {
  int left, top, right, bottom;
};

namespace raster_detail {

struct IndexRange {
  std::int64_t first;
  std::int64_t last;
};

inline IndexRange majorRange(std::int64_t start, int sign, std::int64_t low, std::int64_t high,
                             std::int64_t count) {
  if (sign > 0) return {std::max<std::int64_t>(0, low - start), std::min(count, high - start)};
  return {std::max<std::int64_t>(0, start - high), std::min(count, start - low)};
}

inline IndexRange minorRange(std::int64_t start, int sign, std::int64_t delta, std::int64_t major,
                             std::int64_t low, std::int64_t high, std::int64_t count) {
  if (delta == 0) {
    if (start < low || start > high) return {1, 0};
    return {0, count};
  }
  // Wanted offsets d of the minor coordinate from start; d(i) ~ i delta / major,
  // widened by one index on each side.
  const std::int64_t dLow = sign > 0 ? low - start : start - high;
  const std::int64_t dHigh = sign > 0 ? high - start : start - low;
  if (dHigh < 0) return {1, 0};
  // Products of two 33-bit values need more than 64 bits.
  using Wide = __int128;
  const auto first =
      static_cast<std::int64_t>(dLow <= 0 ? 0 : Wide{dLow} * major / delta - 1);
  const auto last = static_cast<std::int64_t>(
      std::min<Wide>(Wide{dHigh + 1} * major / delta + 1, count));
  return {std::max<std::int64_t>(first, 0), std::min(last, count)};
}

}  // namespace raster_detail

// Calls visit(index, x, y, xMajor) for the visible pixels of the line, the
// end point excluded when excludeEnd is set. Returns the number of pixels of
// the whole line (visible or not), for pattern positions.
template <class Visit>
std::int64_t walkLine(int x1, int y1, int x2, int y2, const RasterBounds& bounds, int margin,
                      bool excludeEnd, Visit&& visit) {
  using raster_detail::IndexRange;
  const std::int64_t dx = std::int64_t{x2} - x1;
  const std::int64_t dy = std::int64_t{y2} - y1;
  const std::int64_t adx = std::llabs(dx);
  const std::int64_t ady = std::llabs(dy);
  const bool xMajor = adx >= ady;
  const std::int64_t major = xMajor ? adx : ady;
  const std::int64_t minor = xMajor ? ady : adx;
  const int majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const std::int64_t majorStart = xMajor ? x1 : y1;
  const std::int64_t minorStart = xMajor ? y1 : x1;
  const std::int64_t lastIndex = excludeEnd ? major - 1 : major;

  const std::int64_t left = std::int64_t{bounds.left} - margin;
  const std::int64_t right = std::int64_t{bounds.right} + margin;
  const std::int64_t top = std::int64_t{bounds.top} - margin;
  const std::int64_t bottom = std::int64_t{bounds.bottom} + margin;
  IndexRange range = xMajor ? raster_detail::majorRange(majorStart, majorSign, left, right, major)
                            : raster_detail::majorRange(majorStart, majorSign, top, bottom, major);
  const IndexRange across =
      xMajor ? raster_detail::minorRange(minorStart, minorSign, minor, major, top, bottom, major)
             : raster_detail::minorRange(minorStart, minorSign, minor, major, left, right, major);
  range.first = std::max(range.first, across.first);
  range.last = std::min({range.last, across.last, lastIndex});
  if (range.first > range.last) return lastIndex + 1;

  const std::int64_t twoMajor = 2 * std::max<std::int64_t>(major, 1);
  const __int128 numerator = __int128{2} * range.first * minor + major;
  auto minorOffset = static_cast<std::int64_t>(numerator / twoMajor);
  auto remainder = static_cast<std::int64_t>(numerator % twoMajor);
  std::int64_t m = majorStart + majorSign * range.first;
  for (std::int64_t i = range.first; i <= range.last; ++i) {
    const std::int64_t n = minorStart + minorSign * minorOffset;
    visit(i, static_cast<int>(xMajor ? m : n), static_cast<int>(xMajor ? n : m), xMajor);
    m += majorSign;
    remainder += 2 * minor;
    if (remainder >= twoMajor) {
      remainder -= twoMajor;
      ++minorOffset;
    }
  }
  return lastIndex + 1;
}

}  // namespace velmo
