#pragma once
// The shown ranges of a picture with tick labels that can be read: where
// the divisions that fit the plot would give labels that look alike, are
// cut by the view's edge or run into each other (a narrow label column in a
// small window has no room for decimals), the axis takes fewer divisions,
// and so the next larger nice step, until its labels read well. A picture
// whose labels read well at the full division counts stays as it is.

#include <vector>

#include "graphs/curve_groups.h"
#include "graphs/graph_layout.h"
#include "graphs/graph_ranges.h"

namespace velmo {

class Canvas;

// ComputeShownRanges and ComputePictureScales for a view `width` pixels wide.
void ComputeReadableRanges(TGraphView& view, const std::vector<CurveGroup>& groups,
                           const DivisionCounts& divisions, const DrawRequest& request,
                           const Canvas& canvas, int width);

}  // namespace velmo
