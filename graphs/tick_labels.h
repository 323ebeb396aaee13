#pragma once
// The numbered ticks of the grid (Time and Track): where each label goes
// and what it reads, and whether a picture's labels can be read at all —
// each one whole inside the view and no two alike or on top of each other.

#include <string>
#include <vector>

#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

struct TickLabel {
  int Position = 0;  // pixels from the plot's left (horizontal) or bottom (vertical) edge
  std::string Text;  // at least 4 characters, blanks in front
};

std::vector<TickLabel> HorizontalTickLabels(const TGraphView& view);
std::vector<TickLabel> VerticalTickLabels(const TGraphView& view, const Canvas& canvas);

// The left x of a horizontal label centred under x, moved inside a view of
// the width when it would stick out of its right edge.
int HorizontalLabelLeft(int x, int textWidth, int viewWidth);

// The left x of a vertical label: right-aligned 4 pixels left of the plot,
// or at the view's left edge when its digits would start left of it.
int VerticalLabelLeft(int plotLeft, const Canvas& canvas, const std::string& text);

bool HorizontalLabelsReadable(const TGraphView& view, const Canvas& canvas, int viewWidth);
bool VerticalLabelsReadable(const TGraphView& view, const Canvas& canvas);

}  // namespace velmo
