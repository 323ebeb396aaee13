/*
 * Turns the recorded minima and maxima into the ranges and factors a picture is drawn with.
 * ComputeDataExtents must run first: it folds the curves' limits into the X, Y and Z extents, from
 * which ComputeShownRanges derives rounded ranges, grid steps and factors. ExtentsInsideShown then
 * compares later extents with those ranges to tell whether the picture still holds them. The
 * results live in the view and its settings, where a minimum above its maximum means no data.
 */
#include "graphs/graph_ranges.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "graphs/nice_scale.h"

namespace velmo {

namespace {

struct Range {
  float Min = 0;
  float Max = 0;
};

constexpr std::size_t kHorizontal = 0;
constexpr std::size_t kVertical = 1;
constexpr std::size_t kDepth = 2;

// Factor arrays keep an axis factor in entry 0 and curve c at c + 1, while the arrays of curve
// limits start with curve 0. Mixing up Entry and Index takes a neighbour's value.
std::size_t Entry(int curve) { return static_cast<std::size_t>(curve) + 1; }
std::size_t Index(int curve) { return static_cast<std::size_t>(curve); }

// Ranges stay finite whatever a graph file brought, so that no span and no
// pixel position becomes infinite or NaN.
float Finite(float v) {
  // Must come before the clamp, which would hand a NaN back unchanged.
  if (std::isnan(v)) return 0;
  return std::clamp(v, -RangeLimit(), RangeLimit());
}

bool HasData(float lo, float hi) { return hi >= lo; }

// An extent with no data counts as 0..0.
Range Extent(float lo, float hi) {
  if (!HasData(lo, hi)) return {0, 0};
  return {Finite(lo), Finite(hi)};
}

// The range widened by headroom·span at each end; a bound does not cross 0
// by the widening.
Range Widened(Range r, float headroom) {
  const float span = r.Max - r.Min;
  Range w{r.Min - span * headroom, r.Max + span * headroom};
  // With a headroom of 0.5, 2..10 would widen to -2..14 and is held to 0..14.
  if (r.Max < 0 && w.Max > 0) w.Max = 0;
  if (r.Min > 0 && w.Min < 0) w.Min = 0;
  return {Finite(w.Min), Finite(w.Max)};
}

// A running time graph: towards Upper (and back to Lower) in steps of the
// data's own span.
Range GrownTowards(Range x, float lower, float upper) {
  const float span = x.Max - x.Min;
  Range r;
  // Data of 0..10 with Upper at 100 give a maximum of 20, so a running graph is rescaled in
  // growing steps and not for each sample. Once the data reach Upper, the bound is Upper itself.
  r.Max = upper > x.Max ? std::min(upper, x.Max + span) : upper;
  r.Min = lower < x.Min ? std::max(lower, x.Min - span) : lower;
  return {Finite(r.Min), Finite(r.Max)};
}

void PullInZero(Range& r) {
  if (r.Min > 0) r.Min = 0;
  if (r.Max < 0) r.Max = 0;
}

// An empty range becomes min..min + 1 (or the next single up, where 1 is
// lost in the rounding of a large bound).
void WidenEmpty(Range& r) {
  if (r.Max > r.Min) return;
  r.Max = r.Min + 1;
  // A float near 16777216 has a spacing of 2 above it, so adding 1 changes nothing and the next
  // value, 16777218, is taken.
  if (!(r.Max > r.Min)) r.Max = std::nextafter(r.Min, std::numeric_limits<float>::max());
  // At the largest float there is no next value up, so the minimum moves down instead.
  if (!(r.Max > r.Min)) r.Min = std::nextafter(r.Max, -std::numeric_limits<float>::max());
}

// Brings the bound of larger magnitude into lo..hi and divides the other by
// the same factor, which it returns.
float NormalizeLarger(Range& r, float lo, float hi) {
  // Both names refer to the bounds inside r, so the assignments below change the caller's range.
  // If -30..70 is scaled by a factor of 10, the result is -3..7.
  float& larger = std::fabs(r.Max) >= std::fabs(r.Min) ? r.Max : r.Min;
  float& other = &larger == &r.Max ? r.Min : r.Max;
  const NormalizedValue n = NormalizeScale(larger, lo, hi);
  larger = n.Value;
  other = other / n.Factor;
  return n.Factor;
}

void ShowNice(const DivisionRange& counts, Range r, ShownRange& shown, std::int16_t& divisions) {
  float step = 0;
  int n = 0;
  NiceScale(counts.Min, counts.Max, r.Max, r.Min, step, n);
  shown = {r.Min, r.Max, step};
  // The count is held to what the 16 bit field can store.
  divisions = static_cast<std::int16_t>(std::min(n, 32767));
}

// The range as it is, without grid steps.
void ShowPlain(Range r, ShownRange& shown, std::int16_t& divisions) {
  WidenEmpty(r);
  shown = {r.Min, r.Max, 0};
  divisions = 0;
}

bool Inside(float lo, float hi, float factor, const ShownRange& shown) {
  const float a = lo / factor;
  const float b = hi / factor;
  // A negative factor swaps the two ends, hence the min and max.
  return std::min(a, b) >= shown.Min && std::max(a, b) <= shown.Max;
}

bool AxesOn(const TGraphView& view) { return (view.Settings().AxesFlags & kAxesOff) == 0; }

// The vertical range when each curve of a time graph has its own factor.
void SeparateVerticalRange(TGraphView& view, const std::vector<CurveGroup>& groups,
                           const DivisionRange& counts, float headroom) {
  GraphSettings& s = view.Settings();
  // Starts reversed, so the first curve with data sets both bounds, and stays reversed when there
  // is none.
  Range all{RangeLimit(), -RangeLimit()};
  for (const CurveGroup& g : groups) {
    const int i = g.First();
    if (!HasData(s.CurveMin[Index(i)], s.CurveMax[Index(i)])) continue;
    Range r = Widened(Extent(s.CurveMin[Index(i)], s.CurveMax[Index(i)]), headroom);
    WidenEmpty(r);
    const float userFactor = s.CurveScale[Entry(i)];
    // A factor of 0 leaves the choice to the program; another value is the user's and is applied
    // unchanged.
    if (userFactor == 0) {
      s.DisplayScale[Entry(i)] = NormalizeLarger(r, 1.0f, 10.0f);
    } else {
      r = {r.Min / userFactor, r.Max / userFactor};
      // Division by a negative factor reverses the range.
      if (r.Min > r.Max) std::swap(r.Min, r.Max);
    }
    all = {std::min(all.Min, r.Min), std::max(all.Max, r.Max)};
  }
  if (!HasData(all.Min, all.Max)) all = {0, 0};
  if (AxesOn(view)) PullInZero(all);
  WidenEmpty(all);
  ShowNice(counts, all, view.Shown[kVertical], view.ShownDivisions[kVertical]);

  // A curve that fits the inner part of the axis twice as large is drawn so.
  const ShownRange& shown = view.Shown[kVertical];
  const float span = shown.Max - shown.Min;
  // A bound of 0 needs no headroom, because the curve cannot gain from space beyond the axis.
  const float innerLow = shown.Min == 0 ? 0.0f : shown.Min + headroom * span;
  const float innerHigh = shown.Max == 0 ? 0.0f : shown.Max - headroom * span;
  for (const CurveGroup& g : groups) {
    const int i = g.First();
    const float userFactor = s.CurveScale[Entry(i)];
    if (userFactor != 0) {
      s.DisplayScale[Entry(i)] = userFactor;
      continue;
    }
    // Half the factor draws the curve twice as large. On an axis of -10..10 with headroom 0.05 the
    // inner part is -9..9; a curve of -20..40 with factor 10 would reach -4..8 at factor 5, so 5
    // is taken.
    const float half = s.DisplayScale[Entry(i)] / 2;
    const float lo = s.CurveMin[Index(i)] / half;
    const float hi = s.CurveMax[Index(i)] / half;
    if (std::min(lo, hi) >= innerLow && std::max(lo, hi) <= innerHigh) s.DisplayScale[Entry(i)] = half;
  }
}

// The vertical range shared by all curves.
void CommonVerticalRange(TGraphView& view, const DivisionRange& counts, float headroom) {
  GraphSettings& s = view.Settings();
  Range r = Widened(Extent(s.YMin, s.YMax), headroom);
  // Without separate axis scales the range is shown in plain values, and the display factors stay
  // as they are.
  if (s.AxesScaleSeparate == 0) {
    ShowPlain(r, view.Shown[kVertical], view.ShownDivisions[kVertical]);
    return;
  }
  if (AxesOn(view)) PullInZero(r);
  // Before the normalizing, so that a range of 0..0 becomes 0..1 and the larger bound is not 0.
  WidenEmpty(r);
  const float factor = NormalizeLarger(r, 1.0f, 10.0f);
  // Starts at entry 1 because entry 0 belongs to the horizontal axis.
  std::fill_n(s.DisplayScale.begin() + 1, view.CurveCount, factor);
  ShowNice(counts, r, view.Shown[kVertical], view.ShownDivisions[kVertical]);
}

}  // namespace

void ComputeDataExtents(TGraphView& view, const std::vector<CurveGroup>& groups) {
  GraphSettings& s = view.Settings();
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  // Reversed limits: the first value fed in replaces both.
  s.XMin = s.YMin = s.ZMin = RangeLimit();
  s.XMax = s.YMax = s.ZMax = -RangeLimit();
  auto feed = [&](float& lo, float& hi, int curve) {
    lo = std::min(lo, s.CurveMin[Index(curve)]);
    hi = std::max(hi, s.CurveMax[Index(curve)]);
  };
  if (order == kOrderTime) {
    s.XMin = std::min(s.TimeMin, s.TimeMax);
    s.XMax = std::max(s.TimeMin, s.TimeMax);
    // Gives curve 0 an extent of 0..0 when it has none, so from here on it counts as having data.
    if (s.CurveMax[0] < s.CurveMin[0]) s.CurveMin[0] = s.CurveMax[0] = 0;
    for (const CurveGroup& g : groups) {
      if (HasData(s.CurveMin[Index(g.First())], s.CurveMax[Index(g.First())])) feed(s.YMin, s.YMax, g.First());
    }
    if (s.ScaleSeparate == 1) {
      for (int e = 0; e <= view.CurveCount; ++e) {
        // These factors are divided by in ExtentsInsideShown and halved in SeparateVerticalRange,
        // so a 0 is replaced by 1.
        if (s.DisplayScale[static_cast<std::size_t>(e)] == 0) s.DisplayScale[static_cast<std::size_t>(e)] = 1;
      }
    }
    return;
  }
  for (const CurveGroup& g : groups) {
    // The order of the curves in a group decides their axes: first X, then Y, and Z when there is
    // a third.
    feed(s.XMin, s.XMax, g.Curves[0]);
    feed(s.YMin, s.YMax, g.Curves[1]);
    if (g.Size > 2) feed(s.ZMin, s.ZMax, g.Curves[2]);
  }
}

bool ExtentsInsideShown(const TGraphView& view, const std::vector<CurveGroup>& groups) {
  const GraphSettings& s = view.Settings();
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  const int axes = order <= kOrderTrack ? 2 : 3;
  for (int a = 0; a < axes; ++a) {
    // Written as a negation so that a NaN bound fails as well as an empty range.
    if (!(view.Shown[static_cast<std::size_t>(a)].Max > view.Shown[static_cast<std::size_t>(a)].Min)) return false;
  }
  // Extents without data cannot lie outside and are passed over.
  if (HasData(s.XMin, s.XMax) && !Inside(s.XMin, s.XMax, s.DisplayScale[0], view.Shown[kHorizontal])) {
    return false;
  }
  for (const CurveGroup& g : groups) {
    const int i = g.Second();
    if (!HasData(s.CurveMin[Index(i)], s.CurveMax[Index(i)])) continue;
    if (!Inside(s.CurveMin[Index(i)], s.CurveMax[Index(i)], s.DisplayScale[Entry(i)], view.Shown[kVertical])) {
      return false;
    }
  }
  if (axes == 3 && HasData(s.ZMin, s.ZMax) && !Inside(s.ZMin, s.ZMax, s.CurveScale[0], view.Shown[kDepth])) {
    return false;
  }
  return true;
}

void ComputeShownRanges(TGraphView& view, const std::vector<CurveGroup>& groups,
                        const DivisionCounts& divisions, const DrawRequest& request) {
  GraphSettings& s = view.Settings();
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  const bool axesOn = AxesOn(view);

  // Horizontal.
  const Range x = Extent(s.XMin, s.XMax);
  // Equal Lower and Upper mean that no target range was requested.
  Range h = request.Lower != request.Upper ? GrownTowards(x, request.Lower, request.Upper)
                                           : Widened(x, request.Headroom);
  if (s.AxesScaleSeparate == 1) {
    if (axesOn) PullInZero(h);
    // An empty range must be widened before its larger bound is normalized and before any span is
    // divided by.
    WidenEmpty(h);
    s.DisplayScale[0] = NormalizeLarger(h, 0.1f, 10.0f);
    ShowNice(divisions.Horizontal, h, view.Shown[kHorizontal], view.ShownDivisions[kHorizontal]);
  } else {
    ShowPlain(h, view.Shown[kHorizontal], view.ShownDivisions[kHorizontal]);
  }

  // Vertical.
  if (order == kOrderTime && s.ScaleSeparate == 1 && s.AxesScaleSeparate == 1) {
    SeparateVerticalRange(view, groups, divisions.Vertical, request.Headroom);
  } else {
    CommonVerticalRange(view, divisions.Vertical, request.Headroom);
  }

  // Depth.
  if (order <= kOrderTrack) return;
  Range z = Widened(Extent(s.ZMin, s.ZMax), request.Headroom);
  if (s.AxesScaleSeparate == 0) {
    ShowPlain(z, view.Shown[kDepth], view.ShownDivisions[kDepth]);
    return;
  }
  WidenEmpty(z);
  s.CurveScale[0] = NormalizeLarger(z, 1.0f, 10.0f);
  // Zero can replace only the bound of smaller magnitude, so pulling it in after the normalizing
  // leaves the factor valid: 5..50 is scaled by its 50 either way.
  if (axesOn) PullInZero(z);
  ShowNice(divisions.Depth, z, view.Shown[kDepth], view.ShownDivisions[kDepth]);
}

}  // namespace velmo
