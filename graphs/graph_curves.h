#pragma once
// The curves of a picture and the places of their mark labels.

#include <vector>

#include "graphs/curve_groups.h"
#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

// Draws every group's line through blocks first … last (first's points as
// single pixels to start from): a missing value is bridged, an exact 0 is
// left out when AxesFlags asks so, bridged or breaking the line.
void DrawCurves(const TGraphView& view, const std::vector<CurveGroup>& groups, Canvas& canvas,
                RecordIndex first, RecordIndex last);

// One 8×8 rectangle per group that has data, at its last point, moved back
// along the curve where it would cover another group's rectangle or point.
void PlaceMarks(TGraphView& view, const std::vector<CurveGroup>& groups);

}  // namespace velmo
