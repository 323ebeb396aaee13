#pragma once
// The ranges of a picture: the extents of the recorded data, whether new
// data still fit the ranges shown, and the shown horizontal, vertical and
// depth ranges with their grid steps and the factors curves are divided by.

#include <vector>

#include "graphs/curve_groups.h"
#include "graphs/graph_layout.h"
#include "graphs/graph_view.h"

namespace velmo {

// What a drawing is asked for: the abscissa range a running time graph
// grows towards (Lower = Upper: none) and the share of the span left free
// beyond the data.
struct DrawRequest {
  float Lower = 0;
  float Upper = 0;
  float Headroom = 0;
};

// XMin … YMax from the time range and the visible curves' ranges.
void ComputeDataExtents(TGraphView& view, const std::vector<CurveGroup>& groups);
// The extents, each divided by its factor, lie within the shown ranges.
bool ExtentsInsideShown(const TGraphView& view, const std::vector<CurveGroup>& groups);
// The shown ranges, steps and divisions; the horizontal factor, each
// curve's factor and the depth factor.
void ComputeShownRanges(TGraphView& view, const std::vector<CurveGroup>& groups,
                        const DivisionCounts& divisions, const DrawRequest& request);

}  // namespace velmo
