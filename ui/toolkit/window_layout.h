#pragma once
// Geometry decisions of the desktop, kept free of views so they can be
// tested by tables: tiling, cascading, dragging and sizing limits, and the
// lowest free window number.

#include <functional>
#include <vector>

#include "ui/toolkit/geometry.h"

namespace velmo {

// The cells of `count` tiled windows over `area`, in the order the windows
// are given (front first). Columns are as equal as possible; when the count
// does not fill a grid, the last columns get one row more.
std::vector<TRect> tileRects(const TRect& area, int count);

// Offset of each further window of a cascade.
inline constexpr TPoint kCascadeStep{8, 15};
// The bounds of `count` cascaded windows, back first: window i starts i
// steps right and down from the area's corner and ends at its far corner.
// The step shrinks when the last window would get smaller than `minSize`.
std::vector<TRect> cascadeRects(const TRect& area, int count, TPoint minSize);

// `r` made to fit `limits`: no larger than they are, and moved in by as
// little as it takes.
TRect fitRect(const TRect& r, const TRect& limits);

enum class DragMode { Move, Resize };
// New bounds after dragging `bounds` by `delta`. Moving keeps the whole
// window inside `limits`; along an axis where it is as large as the limits
// (a zoomed window) it may go out by up to half its size; resizing moves the bottom-right corner and keeps the size
// within minSize..maxSize and the corner inside `limits`.
TRect dragRect(const TRect& bounds, TPoint delta, DragMode mode, const TRect& limits,
               TPoint minSize, TPoint maxSize);

// The lowest number from 1 that `taken` does not claim (at most `limit`;
// 0 when all up to `limit` are taken).
int lowestFreeNumber(const std::function<bool(int)>& taken, int limit = 99);

}  // namespace velmo
