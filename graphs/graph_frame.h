#pragma once
// Everything of a picture but its curves: the dotted grid with its tick
// labels, the axes (lines through 0, or the Izometr axis cross with arrow
// heads and letters), the title, the legend and the horizontal factor.

#include <string>
#include <vector>

#include "graphs/curve_groups.h"
#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

inline constexpr std::uint8_t kFrameColour = 7;
inline constexpr std::uint8_t kTitleColour = 15;
inline constexpr std::uint16_t kGridPattern = 0x8888;

// Tick labels that would stick out of the view on the right are moved in.
void DrawGrid(const TGraphView& view, Canvas& canvas, int width);
void DrawAxes(const TGraphView& view, Canvas& canvas);
void DrawTitle(const TGraphView& view, Canvas& canvas, int width);
// The horizontal factor as shown: "(x10)".
std::string FactorText(float factor);
// The legend lines below the plot and, in Time and Track, the "(x" factor.
void DrawLegend(const TGraphView& view, const std::vector<CurveGroup>& groups, Canvas& canvas,
                int width, int height);

// The legend line of a group, as shown; compact: without the blanks that
// right-align the factor.
std::string LegendText(const TGraphView& view, const CurveGroup& group, bool compact = false);
// The y of legend line r (its top row).
int LegendLineY(const TGraphView& view, int r, int textHeight);

}  // namespace velmo
