/*
 * Computes the plot rectangle from the view's size, and from that rectangle the range of grid
 * divisions for NiceScale to choose from. Margins depend on the drawn order, and the legend can
 * push the bottom edge further up.
 */
#include "graphs/graph_layout.h"

#include <algorithm>

#include "graphs/curve_groups.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

// Margins in hundredths of the view's width or height, so that the pixel
// edges are exact.
struct Margins {
  int left, right, topWithTitle, topWithoutTitle, bottom;
};

Margins MarginsOf(std::uint8_t orderMode) {
  if (DrawnOrder(orderMode) <= kOrderTrack) return {7, 3, 7, 2, 10};
  return {3, 3, 10, 5, 12};
}

int Share(int size, int hundredths) { return size * hundredths / 100; }

int MinimumDivisions(int maximum) { return maximum > 8 ? 4 : maximum > 4 ? 2 : 1; }

DivisionRange Divisions(int length, int perDivision, int upperLimit) {
  DivisionRange r;
  // At least one division remains even when the plot has no length or a negative one.
  r.Max = std::clamp(length / std::max(perDivision, 1), 1, upperLimit);
  r.Min = MinimumDivisions(r.Max);
  return r;
}

}  // namespace

PixelRect PlotRectangle(const LayoutInput& in) {
  const Margins m = MarginsOf(in.OrderMode);
  int bottom = Share(in.Height, 100 - m.bottom);
  if (in.LegendShown) {
    // Matches LegendLineY: the last row ends 5 pixels above the view's bottom edge when this limit
    // applies.
    bottom = std::min(bottom, in.Height - ((in.TextHeight + 2) * (in.VisibleCurves + 1) + 10));
  } else {
    bottom = std::min(bottom, in.Height - 4);
  }
  PixelRect plot;
  plot.Left = static_cast<std::int16_t>(Share(in.Width, m.left));
  plot.Right = static_cast<std::int16_t>(Share(in.Width, 100 - m.right));
  plot.Top = static_cast<std::int16_t>(Share(in.Height, in.HasTitle ? m.topWithTitle : m.topWithoutTitle));
  // Many curves in a low view can make the bottom negative; it is held to what 16 bits can store.
  plot.Bottom = static_cast<std::int16_t>(std::max(bottom, -32768));
  return plot;
}

DivisionCounts GridDivisions(const PixelRect& plot, const Canvas& canvas) {
  DivisionCounts counts;
  // The horizontal limit is too large to matter; the vertical one is 15.
  counts.Horizontal = Divisions(plot.Right - plot.Left, canvas.textWidth("0.00") + 4, 1 << 30);
  counts.Vertical = Divisions(plot.Bottom - plot.Top, canvas.textHeight("0.00") + 10, 15);
  return counts;
}

}  // namespace velmo
