// Curves of a criterion over the shown parameter, the triangulation
// picture, and the curve labels of the labels command.

#include <algorithm>
#include <cmath>

#include "model/core/format_real.h"
#include "research/plot_text.h"
#include "research/research_plot.h"

namespace velmo {

namespace {

// Bounds a label's width in curveLabels at 8 * 80 = 640.
constexpr std::size_t kMostLabelCharacters = 80;

// The shown axis that is a parameter (the curves run along it).
int CurveParameter(const ResearchRecord& r) { return r.isParameter(r.AxisX) ? r.AxisX : r.AxisY; }

// Whether `b` lies on another curve than `a`: some parameter other than
// the curve parameter differs by more than the grid tolerance.
bool OtherCurve(const ResearchRecord& r, const ResultNode& a, const ResultNode& b, int along) {
  for (int i = 1; i <= r.ParamCount; ++i) {
    if (i == along) continue;
    // A thousandth of the step instead of equality, since grid values are sums in single precision
    // and carry rounding errors.
    if (std::fabs(a.Value[AxisSlot(i)] - b.Value[AxisSlot(i)]) > 0.001f * r.Step[AxisSlot(i)]) return true;
  }
  return false;
}

// Counts down and wraps from 1 to 15, so that it does not give 0, the background colour.
int PreviousColour(int colour) { return colour <= 1 ? 15 : colour - 1; }

}  // namespace

// One pass is enough because placeOnCurve keeps the nodes of a curve next to each other, ordered
// along the shown parameter. Each node is joined to the one before it unless a new curve starts
// there.
void ResearchPlot::DrawCurves(Canvas& canvas) {
  const ResearchRecord& r = research_.record();
  const int along = CurveParameter(r);
  research_.PlotColour = 1;
  const ResultNode* previous = nullptr;
  for (const ResultNode* n = research_.PlacedNodes.head; n; previous = n, n = n->Next) {
    if (!previous || OtherCurve(r, *previous, *n, along)) {
      // The first node steps the colour too, from 1 to 15, so the second curve gets 14. No line is
      // drawn here, as it would join two curves.
      research_.PlotColour = PreviousColour(research_.PlotColour);
      continue;
    }
    // One end in the slice is enough, so a curve that leaves the view is drawn on to its first
    // node outside.
    if (!research_.InSlice(*previous, false) && !research_.InSlice(*n, false)) continue;
    const Point a = NodePoint(*previous);
    const Point b = NodePoint(*n);
    canvas.setColour(static_cast<std::uint8_t>(research_.PlotColour));
    canvas.line(a.x - shift_.x, a.y - shift_.y, b.x - shift_.x, b.y - shift_.y);
  }
}

void ResearchPlot::drawTriangle(Canvas& canvas, const Triangle& t, int colour, Point shift) {
  const std::array<Point, 3> corners = {NodePoint(*t.VertexA), NodePoint(*t.VertexB),
                                        NodePoint(*t.VertexC)};
  std::array<Point, 3> shifted{};
  for (std::size_t i = 0; i < 3; ++i) shifted[i] = {corners[i].x - shift.x, corners[i].y - shift.y};
  canvas.setBackgroundColour(0);
  // Colour 0 paints the triangle over in solid background colour; other colours get a dotted fill
  // and an outline in colour 8.
  if (colour == 0) {
    canvas.setFillStyle(FillStyle::Solid, 0);
    canvas.setColour(0);
  } else {
    canvas.setFillStyle(FillStyle::CloseDot, static_cast<std::uint8_t>(colour));
    canvas.setColour(8);
  }
  canvas.fillPolygon(shifted);
  canvas.drawPolygon(shifted);
}

void ResearchPlot::DrawTriangulation(Canvas& canvas) {
  for (const Triangle* t = research_.triangles(); t; t = t->Next) {
    // Goes on from the colour left by the last drawing and runs through 1 .. 15, wrapping before
    // 0, which drawTriangle would take as painting over.
    research_.PlotColour = research_.PlotColour >= 15 ? 1 : research_.PlotColour + 1;
    drawTriangle(canvas, *t, research_.PlotColour, shift_);
  }
  // The ring runs through Link, not Next. Nodes without a Link are passed over, and with no linked
  // node there is no ring to draw.
  const ResultNode* start = research_.PlacedNodes.head;
  while (start && !start->Link) start = start->Next;
  if (!start) return;
  // Drawn after the triangles so that their fill does not cover the ring.
  canvas.setColour(1);
  const ResultNode* a = start;
  // The ring closes at its start; a broken ring stops after every node.
  for (int guard = research_.StoredNodes + 1; guard > 0; --guard) {
    const ResultNode* b = a->Link;
    if (!b) break;
    const Point p = NodePoint(*a);
    const Point q = NodePoint(*b);
    canvas.line(p.x - shift_.x, p.y - shift_.y, q.x - shift_.x, q.y - shift_.y);
    a = b;
    if (a == start) break;
  }
}

// With two parameters shown there are no curves to label, so the legend labels are returned and
// `free` is not asked.
std::vector<PlotLabel> ResearchPlot::Labels(const std::function<bool(const PlotLabel&)>& free) {
  const ResearchRecord& r = research_.record();
  if (!r.isParameter(r.AxisX) || !r.isParameter(r.AxisY)) return curveLabels(free);
  return PlaceLegendLabels();
}

// Walks the placed nodes as DrawCurves does and puts a curve's label at its first node in the
// slice where `free` accepts it. The text names the criterion and the values of the parameters not
// shown, which tell the curves apart.
std::vector<PlotLabel> ResearchPlot::curveLabels(const std::function<bool(const PlotLabel&)>& free) {
  const ResearchRecord& r = research_.record();
  const int along = CurveParameter(r);
  const int criterion = r.isParameter(r.AxisX) ? r.AxisY : r.AxisX;
  std::vector<PlotLabel> labels;
  auto textOf = [&](const ResultNode& n) {
    std::string text = Trimmed(r.AxisName[AxisSlot(criterion)]) + " \xAF\xE0\xA8";  // " при"
    // From the highest parameter down, the order in which placeOnCurve compares them.
    for (int i = r.ParamCount; i >= 1; --i) {
      if (i == r.AxisX || i == r.AxisY) continue;
      text += " " + Trimmed(r.AxisName[AxisSlot(i)]) + "=" +
              Trimmed(FormatReal(n.Value[AxisSlot(i)], 0, 0, 3));
    }
    if (text.size() > kMostLabelCharacters) text.resize(kMostLabelCharacters);
    return text;
  };
  auto tryAt = [&](const ResultNode& n, int colour) {
    const Point p = NodePoint(n);
    PlotLabel label{p.x, p.y - 4, textOf(n), static_cast<std::uint8_t>(colour)};
    const int w = 8 * static_cast<int>(label.text.size());
    // The right and bottom limits come first, the zero limits after them, so a label wider than
    // the canvas starts at 0 and loses its end. On a width of 640, 20 characters take 160, and x =
    // 600 becomes 480.
    label.x = std::min(label.x, width_ - w);
    label.y = std::min(label.y, height_ - 8);
    label.x = std::max(label.x, 0);
    label.y = std::max(label.y, 0);
    if (!free(label)) return false;
    labels.push_back(label);
    return true;
  };
  int colour = 1;
  const ResultNode* previous = nullptr;
  const ResultNode* lastInSlice = nullptr;
  bool labelled = false;
  for (const ResultNode* n = research_.PlacedNodes.head; n; previous = n, n = n->Next) {
    const bool starts = !previous || OtherCurve(r, *previous, *n, along);
    if (starts) {
      if (!labelled && lastInSlice) tryAt(*lastInSlice, colour);
      // Stepped for every curve, even one wholly outside the slice, as in DrawCurves; otherwise a
      // label would not have the colour of its curve.
      colour = PreviousColour(colour);
      labelled = false;
      lastInSlice = nullptr;
    }
    if (!research_.InSlice(*n, false)) continue;
    lastInSlice = n;
    if (!labelled) labelled = tryAt(*n, colour);
  }
  if (!labelled && lastInSlice) tryAt(*lastInSlice, colour);
  return labels;
}

}  // namespace velmo
