// The draw operation of the research plane: visible ranges, the scale
// grid, the clipped picture, markers, the zone and the axis titles.

#include "research/research_plot.h"

#include <algorithm>
#include <cmath>

#include "graphs/graph_mapping.h"
#include "model/core/format_real.h"
#include "research/plot_text.h"

namespace velmo {

namespace {

constexpr std::uint16_t kScaleGridPattern = 0x8888;
constexpr std::uint16_t kZonePattern = 0x5555;
// Column and Row answer this when the range has no width, where scaling would divide by zero.
constexpr int kEmptyRangePixel = 200;
constexpr int kMostDivisions = 200;  // a damaged file cannot make the grid endless

}  // namespace

// States without a case get 0, the colour Draw uses for the background, so their markers do not
// stand out.
std::uint8_t MarkerColour(std::uint8_t state) {
  switch (state) {
    case 0: return 10;
    case 1: return 12;
    case 4: return 14;
    case 5: return 4;
    default: return 0;
  }
}

// With no node in the slice the range stays as the caller left it; RescaleAxis runs either way.
void FitAxis(ResearchState& research, int axis) {
  ResearchRecord& r = research.record();
  const auto a = AxisSlot(axis);
  bool found = false;
  float lo = 0;
  float hi = 0;
  auto take = [&](const NodeList& list) {
    for (const ResultNode* n = list.head; n; n = n->Next) {
      if (!research.InSlice(*n, false)) continue;
      const float v = n->Value[a];
      if (!found || v < lo) lo = v;
      if (!found || v > hi) hi = v;
      found = true;
    }
  };
  take(research.PlacedNodes);
  // Nodes not yet placed widen the range of a parameter only; a criterion's range comes from
  // placed nodes alone.
  if (r.isParameter(axis)) take(research.NewNodes);
  if (found) {
    r.ViewMin[a] = lo;
    r.ViewMax[a] = hi;
  }
  research.RescaleAxis(axis);
}

// While the zone is viewed the visible range stays the zone, so that F5
// finds the two equal and switches back, and the markers and the search on
// the visible area keep to the zone; otherwise the shown axes are fitted to
// the nodes of the slice.
void PrepareVisibleRange(ResearchState& research) {
  ResearchRecord& r = research.record();
  // Every axis goes back to its full range first, so an axis no longer shown keeps nothing of an
  // earlier fit, and a slice without nodes still has a range.
  for (int i = 1; i <= r.axisCount(); ++i) {
    r.ViewMin[AxisSlot(i)] = r.RangeMin[AxisSlot(i)];
    r.ViewMax[AxisSlot(i)] = r.RangeMax[AxisSlot(i)];
  }
  if (r.ZoneView == 1) {
    for (int axis : {int(r.AxisX), int(r.AxisY)}) {
      r.ViewMin[AxisSlot(axis)] = r.ZoneMin[AxisSlot(axis)];
      r.ViewMax[AxisSlot(axis)] = r.ZoneMax[AxisSlot(axis)];
    }
    return;
  }
  FitAxis(research, r.AxisX);
  FitAxis(research, r.AxisY);
}

ResearchPlot::ResearchPlot(ResearchState& research, int width, int height)
    : research_(research), width_(width), height_(height) {}

void ResearchPlot::resize(int width, int height) {
  width_ = width;
  height_ = height;
}

// The margins are 40 pixels on the left and 8 on the right: at width 640 the range covers columns
// 40 to 632.
int ResearchPlot::Column(float x) const {
  const ResearchRecord& r = research_.record();
  const double lo = r.ViewMin[AxisSlot(r.AxisX)];
  const double hi = r.ViewMax[AxisSlot(r.AxisX)];
  if (!(hi > lo)) return kEmptyRangePixel;
  return 40 + RoundToPixel((width_ - 48) * (x - lo) / (hi - lo));
}

// Rows count downwards, so the low end is at the bottom: at height 400 ViewMin falls on row 388
// and ViewMax on row 4.
int ResearchPlot::Row(float y) const {
  const ResearchRecord& r = research_.record();
  const double lo = r.ViewMin[AxisSlot(r.AxisY)];
  const double hi = r.ViewMax[AxisSlot(r.AxisY)];
  if (!(hi > lo)) return kEmptyRangePixel;
  return height_ - 12 - RoundToPixel((height_ - 16) * (y - lo) / (hi - lo));
}

// The inverse of Column: at width 640 with a range of 0 to 10, column 336 gives 296 * 10 / 592 =
// 5. A column in the margins is clamped to the nearer end of the range.
float ResearchPlot::ValueAtColumn(int column) const {
  const ResearchRecord& r = research_.record();
  const float lo = r.ViewMin[AxisSlot(r.AxisX)];
  const float hi = r.ViewMax[AxisSlot(r.AxisX)];
  if (width_ <= 48) return lo;
  const float v = lo + static_cast<float>(column - 40) * (hi - lo) / static_cast<float>(width_ - 48);
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

float ResearchPlot::ValueAtRow(int row) const {
  const ResearchRecord& r = research_.record();
  const float lo = r.ViewMin[AxisSlot(r.AxisY)];
  const float hi = r.ViewMax[AxisSlot(r.AxisY)];
  // A view no higher than its margins has no plot rows to scale by.
  if (height_ <= 16) return lo;
  const float v =
      lo + static_cast<float>(height_ - row - 12) * (hi - lo) / static_cast<float>(height_ - 16);
  return std::clamp(v, std::min(lo, hi), std::max(lo, hi));
}

Point ResearchPlot::NodePoint(const ResultNode& node) const {
  const ResearchRecord& r = research_.record();
  return {Column(node.Value[AxisSlot(r.AxisX)]), Row(node.Value[AxisSlot(r.AxisY)])};
}

bool ResearchPlot::InPlot(Point p) const {
  const ResearchRecord& r = research_.record();
  const int left = Column(r.ViewMin[AxisSlot(r.AxisX)]);
  const int right = Column(r.ViewMax[AxisSlot(r.AxisX)]);
  const int top = Row(r.ViewMax[AxisSlot(r.AxisY)]);
  const int bottom = Row(r.ViewMin[AxisSlot(r.AxisY)]);
  // The extra pixel at the right and bottom matches the rectangle clipToPlot sets.
  return p.x >= left && p.x <= right + 1 && p.y >= top && p.y <= bottom + 1;
}

// Narrows the canvas to the plot and returns what unclip needs. Coordinates then count from the
// plot's corner, so callers subtract `shift` from what Column and Row give, and must call unclip
// when done.
ResearchPlot::Clip ResearchPlot::clipToPlot(Canvas& canvas) const {
  const ResearchRecord& r = research_.record();
  Clip clip{canvas.state(), {}};
  const Viewport v = canvas.viewport();
  const int left = Column(r.ViewMin[AxisSlot(r.AxisX)]);
  const int right = Column(r.ViewMax[AxisSlot(r.AxisX)]) + 1;
  const int top = Row(r.ViewMax[AxisSlot(r.AxisY)]);
  const int bottom = Row(r.ViewMin[AxisSlot(r.AxisY)]) + 1;
  // Inside the view's own rectangle only.
  const int l = std::max(v.left + left, v.left);
  const int t = std::max(v.top + top, v.top);
  const int rt = std::min(v.left + right, v.right);
  const int b = std::min(v.top + bottom, v.bottom);
  if (rt < l || b < t) {
    // The plot misses the view entirely. One pixel of viewport and the huge shift let callers go
    // on drawing without a test of their own.
    canvas.setViewport(v.left, v.top, v.left, v.top, true);
    clip.shift = {1 << 20, 1 << 20};  // nothing of the plot shows
    return clip;
  }
  // Whatever else setViewport changes in the drawing state is put back; only the new viewport is
  // kept.
  const DrawState keep = canvas.state();
  canvas.setViewport(l, t, rt, b, true);
  DrawState clipped = keep;
  clipped.viewport = canvas.viewport();
  canvas.setState(clipped);
  clip.shift = {l - v.left, t - v.top};
  return clip;
}

// Only the viewport is restored; the rest of the state stays as the clipped drawing left it.
void ResearchPlot::unclip(Canvas& canvas, const Clip& clip) const {
  DrawState restored = canvas.state();
  restored.viewport = clip.saved.viewport;
  canvas.setState(restored);
}

// Returns false without touching the canvas unless a shown axis is a parameter with more than one
// node.
bool ResearchPlot::Draw(Canvas& canvas) {
  ResearchRecord& r = research_.record();
  auto hasGrid = [&](int axis) { return r.isParameter(axis) && r.NodeCount[AxisSlot(axis)] > 1; };
  if (!hasGrid(r.AxisX) && !hasGrid(r.AxisY)) {
    bool anyGrid = false;
    for (int i = 1; i <= r.ParamCount; ++i) anyGrid = anyGrid || r.NodeCount[AxisSlot(i)] > 1;
    // With no grid on any parameter the research is marked finished. If a parameter that is not
    // shown has one, the status stays and only the drawing is refused.
    if (!anyGrid) {
      r.Status = rsFinished;
      research_.Modified = false;
      r.PassCounter = 0;
    }
    return false;
  }
  research_.DrawStart = research_.now();
  canvas.setBackgroundColour(0);
  canvas.clearViewport();

  // Must come first: the grid, the clip and the nodes are all scaled by the ranges it sets.
  PrepareVisibleRange(research_);
  drawScaleGrid(canvas);

  const Clip clip = clipToPlot(canvas);
  // Held in the member only while the clip lasts, for the drawing methods that take no shift; it
  // goes back to zero before unclip.
  shift_ = clip.shift;
  // With a criterion on either axis the picture is made of curves; isolines need parameters on
  // both.
  if (!r.isParameter(r.AxisX) || !r.isParameter(r.AxisY)) {
    DrawCurves(canvas);
    if (r.DisplayMode != kShowNothing) drawMarkers(canvas, research_.PlacedNodes, false, shift_);
  } else {
    if (r.DisplayMode == kShowTriangulation) DrawTriangulation(canvas);
    // Cleared together: a level marks its cells with its position in Legend, so old marks would
    // point at the wrong entries.
    labelGrid_.fill(0);
    research_.Legend.clear();
    for (int k = 1; k <= r.CriterionCount; ++k) {
      // Bit k - 1 switches criterion k: a mask of 5 draws criteria 1 and 3.
      if (r.IsolineMask & (1u << (k - 1))) DrawIsolines(canvas, k);
    }
    if (r.DisplayMode != kShowNothing) {
      const bool onlyFailed = r.DisplayMode <= kShowErrorPoints;
      drawMarkers(canvas, research_.NewNodes, onlyFailed, shift_);
      // Placed nodes come second, so they win a pixel shared with a new node.
      drawMarkers(canvas, research_.PlacedNodes, onlyFailed, shift_);
    }
  }
  drawZone(canvas);
  shift_ = {};
  unclip(canvas, clip);
  canvas.setLineStyle(LineStyle::Solid);
  // Needs the whole view again, because the horizontal title runs to its right edge, past the
  // plot.
  drawAxisTitles(canvas);
  return true;
}

void ResearchPlot::drawScaleGrid(Canvas& canvas) {
  const ResearchRecord& r = research_.record();
  canvas.setLineStyle(LineStyle::User, kScaleGridPattern);
  const auto x = AxisSlot(r.AxisX);
  const auto y = AxisSlot(r.AxisY);
  const int left = Column(r.ViewMin[x]);
  const int right = Column(r.ViewMax[x]);
  const int top = Row(r.ViewMax[y]);
  const int bottom = Row(r.ViewMin[y]);
  auto gridValue = [&](std::size_t axis, int d) {
    // With 0 divisions the loops below still draw one line, at ViewMin; taking 1 here avoids
    // dividing by zero.
    const int divisions = std::max<int>(r.Divisions[axis], 1);
    return r.ViewMin[axis] + static_cast<float>(d) * (r.ViewMax[axis] - r.ViewMin[axis]) /
                                 static_cast<float>(divisions);
  };
  auto label = [&](float v, std::size_t axis) {
    // Labels are divided by the factor shown in the axis title: 3000 with a scale of 1000 is
    // labelled 3. A scale of 0 counts as 1.
    const float scale = r.LabelScale[axis] != 0 ? r.LabelScale[axis] : 1.0f;
    return Trimmed(FormatReal(v / scale, 0, 5, 3));
  };
  const int rows = std::clamp<int>(r.Divisions[y], 0, kMostDivisions);
  for (int d = 0; d <= rows; ++d) {
    const float v = gridValue(y, d);
    const int row = Row(v);
    canvas.setColour(8);
    canvas.line(left, row, right, row);
    canvas.setColour(7);
    canvas.outTextXY(0, row - 4, label(v, y));
  }
  const int columns = std::clamp<int>(r.Divisions[x], 0, kMostDivisions);
  for (int d = 0; d <= columns; ++d) {
    const float v = gridValue(x, d);
    const int column = Column(v);
    canvas.setColour(8);
    canvas.line(column, top, column, bottom);
    canvas.setColour(7);
    canvas.outTextXY(column - 16, height_ - 8, label(v, x));
  }
  canvas.setLineStyle(LineStyle::Solid);
}

void ResearchPlot::drawZone(Canvas& canvas) {
  const ResearchRecord& r = research_.record();
  if (r.ZoneSelected != 1) return;
  const auto x = AxisSlot(r.AxisX);
  const auto y = AxisSlot(r.AxisY);
  // Such a zone would only frame the plot. While the zone is viewed PrepareVisibleRange copies its
  // limits, so the exact comparison holds.
  if (r.ZoneMin[x] == r.ViewMin[x] && r.ZoneMax[x] == r.ViewMax[x] && r.ZoneMin[y] == r.ViewMin[y] &&
      r.ZoneMax[y] == r.ViewMax[y]) {
    return;
  }
  canvas.setColour(7);
  canvas.setLineStyle(LineStyle::User, kZonePattern);
  // The zone's highest Y gives the top row, as rows count downwards.
  canvas.rectangle(Column(r.ZoneMin[x]) - shift_.x, Row(r.ZoneMax[y]) - shift_.y,
                   Column(r.ZoneMax[x]) - shift_.x, Row(r.ZoneMin[y]) - shift_.y);
  canvas.setLineStyle(LineStyle::Solid);
}

void ResearchPlot::drawAxisTitles(Canvas& canvas) {
  const ResearchRecord& r = research_.record();
  auto title = [&](int axis) {
    return Trimmed(r.AxisName[AxisSlot(axis)]) + "*" +
           Trimmed(FormatReal(r.LabelScale[AxisSlot(axis)], 0, 0, 1));
  };
  canvas.setColour(7);
  canvas.outTextXY(40, 5, title(r.AxisY));
  const std::string horizontal = title(r.AxisX);
  // Right-aligned at 8 pixels a character: a title of 6 starts 48 pixels before the edge.
  canvas.outTextXY(width_ - 8 * static_cast<int>(horizontal.size()), height_ - 20, horizontal);
}

void ResearchPlot::drawMarkers(Canvas& canvas, const NodeList& list, bool onlyFailed, Point shift) {
  for (const ResultNode* n = list.head; n; n = n->Next) {
    if (!research_.InSlice(*n, false)) continue;
    if (onlyFailed && n->State == kNodeComputed) continue;
    const Point p = NodePoint(*n);
    canvas.putPixel(p.x - shift.x, p.y - shift.y, MarkerColour(n->State));
  }
}

// Marks one node without a full redraw, using the ranges already in the record. The colour follows
// `state`, not the node's own State, so the two may differ.
void ResearchPlot::DrawMarker(Canvas& canvas, const ResultNode& node, std::uint8_t state) {
  const Clip clip = clipToPlot(canvas);
  const Point p = NodePoint(node);
  canvas.putPixel(p.x - clip.shift.x, p.y - clip.shift.y, MarkerColour(state));
  unclip(canvas, clip);
}

// Passes its own clip's shift, because shift_ is zero outside Draw.
void ResearchPlot::DrawTriangleNow(Canvas& canvas, const Triangle& triangle, int colour) {
  const Clip clip = clipToPlot(canvas);
  drawTriangle(canvas, triangle, colour, clip.shift);
  unclip(canvas, clip);
}

}  // namespace velmo
