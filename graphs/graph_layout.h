#pragma once
// Where the plot lies in a view of a given size, and how many grid
// divisions fit on each axis.

#include <cstdint>

#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

struct LayoutInput {
  int Width = 0;
  int Height = 0;
  std::uint8_t OrderMode = kOrderTime;
  bool HasTitle = false;
  bool LegendShown = true;
  int VisibleCurves = 0;
  int TextHeight = 8;  // of "0"
};

PixelRect PlotRectangle(const LayoutInput& input);

struct DivisionRange {
  int Min = 1;
  int Max = 1;
};

struct DivisionCounts {
  DivisionRange Horizontal;
  DivisionRange Vertical;
  DivisionRange Depth{5, 17};
};

// From the plot's size and the size of a tick label "0.00" in the canvas's
// font.
DivisionCounts GridDivisions(const PixelRect& plot, const Canvas& canvas);

}  // namespace velmo
