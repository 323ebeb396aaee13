#pragma once
// The read-out of curve values under the mouse in a time graph: the time
// at the mouse, each visible curve's value there (interpolated between the
// two blocks around it), and a dashed cursor line drawn in exclusive-or so
// that drawing it again takes it away.

#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

struct Readout {
  int CursorX = 0;        // view x of the cursor line, within the plot
  std::string TimeText;   // FormatReal(t, 0, 9, 3)
  std::vector<std::string> ValueTexts;  // one per visible curve, 9 blanks for none
};

// None unless the graph is a time graph with a legend that has been drawn.
std::optional<Readout> ComputeReadout(const TGraphView& view, int mouseX);
// Writes the texts on the legend lines and moves the cursor line there
// (the view's ReadoutX remembers where it is).
void DrawReadout(TGraphView& view, const Readout& readout, Canvas& canvas);

}  // namespace velmo
