/*
 * Fixes how values become pixels in two steps: ComputePictureScales stores scales in the view, and
 * PointMapper applies them to each block. The plot rectangle, shown ranges and display factors
 * must be final before the scales are computed, and the scales before a point is mapped.
 * PixelScale is multiplied by in the flat pictures but divided by in the oblique one.
 */
#include "graphs/graph_mapping.h"

#include <algorithm>
#include <cmath>

namespace velmo {

namespace {

constexpr double kPixelLimit = 1 << 20;
constexpr double kCos45 = 0.707;

// A divisor of at least one pixel, so that a degenerate picture stays finite.
double Pixels(int n) { return std::max(n, 1); }

// The oblique mapping divides by these scales, so a zero, negative or infinite one is replaced by
// 1.
float UsableScale(double s) { return std::isfinite(s) && s > 0 ? static_cast<float>(s) : 1.0f; }

std::int16_t Coordinate(int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); }

void IzometrOriginAndScales(TGraphView& view) {
  const PixelRect& p = view.Plot;
  const ShownRange& x = view.Shown[0];
  const ShownRange& y = view.Shown[1];
  const ShownRange& z = view.Shown[2];
  // Each share tells how far along its range 0 lies, measured from the edge the origin is counted
  // from. With x at -2..2 and z at -1..3 they are 0.5 and 0.75, so the origin lies 0.625 of the
  // height below the top.
  const double xShare = std::fabs(x.Min) / (static_cast<double>(x.Max) - x.Min);
  const double zShare = z.Max / (static_cast<double>(z.Max) - z.Min);
  const double yShare = y.Max / (static_cast<double>(y.Max) - y.Min);
  const int originY = p.Top + RoundToPixel((zShare + xShare) / 2 * (p.Bottom - p.Top));
  const int originX = p.Left + RoundToPixel((yShare + xShare) / 2 * (p.Right - p.Left));
  view.OriginX = Coordinate(originX);
  view.OriginY = Coordinate(originY);
  // Units per pixel needed above and below the origin; the larger wins so that both sides fit.
  // Half of the X range is added because negative X moves a point up and positive X moves it down.
  const double depth = std::max((std::fabs(x.Min) * 0.5 + z.Max) / Pixels(originY - p.Top),
                                (std::fabs(z.Min) + x.Max * 0.5) / Pixels(p.Bottom - originY));
  const double vertical = std::max((std::fabs(x.Min) * 0.5 + y.Max) / Pixels(p.Right - originX),
                                   (std::fabs(y.Min) + x.Max * 0.5) / Pixels(originX - p.Left));
  // X gets at least twice the units per pixel of the others. With the factor 0.707 its shift is
  // then about 0.35 of its value in their units, within the half reserved above.
  view.PixelScale = {UsableScale(std::max(2 * depth, 2 * vertical)), UsableScale(vertical),
                     UsableScale(depth)};
}

}  // namespace

int RoundToPixel(double v) {
  // clamp lets a NaN through, and converting one to int is undefined.
  if (std::isnan(v)) return 0;
  return static_cast<int>(std::round(std::clamp(v, -kPixelLimit, kPixelLimit)));
}

void ComputePictureScales(TGraphView& view) {
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  if (order == kOrderIzometr) {
    IzometrOriginAndScales(view);
    return;
  }
  const PixelRect& p = view.Plot;
  // Needs a shown range that is not empty, which ComputeShownRanges provides.
  view.PixelScale[0] = static_cast<float>((p.Right - p.Left) / (static_cast<double>(view.Shown[0].Max) - view.Shown[0].Min));
  view.PixelScale[1] = static_cast<float>((p.Bottom - p.Top) / (static_cast<double>(view.Shown[1].Max) - view.Shown[1].Min));
}

// The view is held by reference and must outlive the mapper, while the order is copied: after a
// change of OrderMode a new mapper is needed.
PointMapper::PointMapper(const TGraphView& view) : view_(view), order_(DrawnOrder(view.OrderMode)) {}

Point PointMapper::Map(const CurveGroup& group, std::span<const float> record, RecordIndex k) const {
  const GraphSettings& s = view_.Settings();
  auto value = [&](int c) { return static_cast<double>(record[static_cast<std::size_t>(group.Curves[static_cast<std::size_t>(c)])]); };
  auto factor = [&](int c) { return static_cast<double>(s.DisplayScale[static_cast<std::size_t>(group.Curves[static_cast<std::size_t>(c)]) + 1]); };
  const double horizontalFactor = s.DisplayScale[0];
  if (order_ == kOrderIzometr) {
    const double oblique = kCos45 * value(0) / (horizontalFactor * view_.PixelScale[0]);
    const double sx = view_.OriginX + value(1) / (factor(2) * view_.PixelScale[1]) - oblique;
    // The depth factor is kept in CurveScale[0], where ComputeShownRanges puts it.
    const double sy = view_.OriginY - value(2) / (static_cast<double>(s.CurveScale[0]) * view_.PixelScale[2]) + oblique;
    return {RoundToPixel(sx), RoundToPixel(sy)};
  }
  // Time is computed from the block's index, not read from the record.
  const double h = order_ == kOrderTime ? static_cast<double>(s.TimeMin + static_cast<float>(k) * view_.TimeStep)
                                        : value(0);
  const int vertical = group.Size > 1 ? 1 : 0;
  // With a range of 0..5 on 500 pixels the scale is 100; a value of 20 with factor 10 is shown as
  // 2 and lies 200 pixels right of the plot's left edge.
  const double sx = view_.Plot.Left + (h / horizontalFactor - view_.Shown[0].Min) * view_.PixelScale[0];
  const double sy = view_.Plot.Bottom - (value(vertical) / factor(vertical) - view_.Shown[1].Min) * view_.PixelScale[1];
  return {RoundToPixel(sx), RoundToPixel(sy)};
}

}  // namespace velmo
