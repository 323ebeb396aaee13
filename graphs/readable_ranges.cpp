/*
 * Computes the shown ranges and scales of a picture, then repeats the computation with fewer
 * divisions while the tick labels of an axis fail their readability test. The two axes are reduced
 * independently, but every attempt recomputes both from the same starting factors.
 */
#include "graphs/readable_ranges.h"

#include <algorithm>

#include "graphs/graph_mapping.h"
#include "graphs/tick_labels.h"

namespace velmo {

namespace {

// What computing the ranges changes besides the shown ranges: the factors.
struct Factors {
  decltype(GraphSettings::DisplayScale) display{};
  float depth = 1;
};

Factors FactorsOf(const TGraphView& view) {
  return {view.Settings().DisplayScale, view.Settings().CurveScale[0]};
}

// Compute changes these factors in the view, so without putting them back a retry would start from
// the previous attempt's result.
void Restore(TGraphView& view, const Factors& f) {
  view.Settings().DisplayScale = f.display;
  view.Settings().CurveScale[0] = f.depth;
}

void Compute(TGraphView& view, const std::vector<CurveGroup>& groups, const DivisionCounts& divisions,
             const DrawRequest& request) {
  ComputeShownRanges(view, groups, divisions, request);
  ComputePictureScales(view);
}

// One division fewer, if there is one to spare.
bool Fewer(DivisionRange& range) {
  // A maximum of 1 is the floor. Min follows Max down: 4..4 becomes 3..3, while 2..4 becomes 2..3.
  if (range.Max <= 1) return false;
  --range.Max;
  range.Min = std::min(range.Min, range.Max);
  return true;
}

}  // namespace

void ComputeReadableRanges(TGraphView& view, const std::vector<CurveGroup>& groups,
                           const DivisionCounts& divisions, const DrawRequest& request,
                           const Canvas& canvas, int width) {
  const Factors before = FactorsOf(view);
  Compute(view, groups, divisions, request);
  // Orders after Track are done after the first computation, with no label test.
  if (DrawnOrder(view.OrderMode) > kOrderTrack) return;
  DivisionCounts tried = divisions;
  // An axis whose labels read well at no count keeps the count of its plot.
  bool horizontalKept = false;
  bool verticalKept = false;
  // The loop ends because each round lowers a count or marks an axis as kept, and a kept axis
  // passes without being tested.
  for (;;) {
    const bool horizontal = horizontalKept || HorizontalLabelsReadable(view, canvas, width);
    const bool vertical = verticalKept || VerticalLabelsReadable(view, canvas);
    if (horizontal && vertical) return;
    if (!horizontal && !Fewer(tried.Horizontal)) {
      tried.Horizontal = divisions.Horizontal;
      horizontalKept = true;
    }
    if (!vertical && !Fewer(tried.Vertical)) {
      tried.Vertical = divisions.Vertical;
      verticalKept = true;
    }
    Restore(view, before);
    Compute(view, groups, tried, request);
  }
}

}  // namespace velmo
