#pragma once
// The information panel of the research window: the values under the
// pointer and the node nearest to it, the view and status texts, and the
// progress of the grid.

#include <optional>
#include <string>

#include "model/core/text_pair.h"
#include "research/research_state.h"
#include "ui/platform/canvas.h"

namespace velmo {

// Where the panel goes, in the canvas's viewport coordinates.
struct InfoLayout {
  int x0 = 0;            // the plot view's right edge + 8
  int top = 0;           // InfoTop
  int windowWidth = 0;   // the right end of the progress bar is windowWidth - 8
  int windowHeight = 0;  // the panel's rows count up from the window's bottom
  Language language = Language::Russian;  // of the view and status texts
};

struct PointerValues {
  float x = 0;  // AxisX under the pointer
  float y = 0;  // AxisY
};

// The node of the slice nearest to (x, y) in the axes' own units, nearer
// than the diagonal of the visible area; null when none. `placed` tells
// from which list it came.
const ResultNode* NearestNode(const ResearchState& research, float x, float y, bool& placed);

// The panel's texts, 15 characters each: what the view shows, and the
// research's status.
std::string ViewText(const ResearchRecord& record, Language language);
std::string StatusText(std::uint8_t status, Language language);

// InfoTop for a window of `windowHeight`, not above `controlsBottom`.
int InfoTop(const ResearchRecord& record, int windowHeight, int controlsBottom);

void DrawResearchInfo(Canvas& canvas, const ResearchState& research, const InfoLayout& layout,
                      const std::optional<PointerValues>& pointer);

}  // namespace velmo
