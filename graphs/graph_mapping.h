#pragma once
// From recorded values to view pixels: the pixel scales of a picture, the
// origin and scales of the oblique (Izometr) projection, and the mapping of
// a curve group's values in one block to a point.

#include <span>

#include "graphs/curve_groups.h"
#include "graphs/graph_view.h"
#include "ui/platform/canvas.h"

namespace velmo {

// The nearest whole pixel (halves away from zero), held far enough inside
// the int range that viewport offsets cannot overflow it.
int RoundToPixel(double v);

// Pixels per unit (Time, Track) or the Izometr origin and units per pixel,
// from the plot rectangle and the shown ranges.
void ComputePictureScales(TGraphView& view);

class PointMapper {
 public:
  explicit PointMapper(const TGraphView& view);
  // The group's point in block k (values `record`), rounded to pixels.
  Point Map(const CurveGroup& group, std::span<const float> record, RecordIndex k) const;

 private:
  const TGraphView& view_;
  std::uint8_t order_;
};

}  // namespace velmo
