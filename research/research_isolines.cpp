// Isolines of a criterion through the triangles, the cells of the label
// grid they pass, and the legend labels placed on those cells.

#include <algorithm>
#include <cmath>
#include <optional>
#include <unordered_map>

#include "graphs/graph_mapping.h"
#include "graphs/nice_scale.h"
#include "model/core/format_real.h"
#include "model/evaluator.h"
#include "model/model_context.h"
#include "research/isoline_levels.h"
#include "research/node_names.h"
#include "research/plane_geometry.h"
#include "research/plot_text.h"
#include "research/research_plot.h"

namespace velmo {

namespace {

// A straight piece of an isoline within one triangle, in axis units; DrawIsolines turns its ends
// into pixels.
struct Segment {
  PlanePoint from;
  PlanePoint to;
};

// The level's crossings of one triangle for criterion axis `axis`.
class LevelCut {
 public:
  // The record and the predicate are kept by reference, so both must outlive the cut.
  LevelCut(const ResearchRecord& r, int axis, float level,
           const std::function<bool(const ResultNode&)>& holds)
      : r_(r), axis_(AxisSlot(axis)), level_(level), holds_(holds) {}

  float value(const ResultNode& n) const { return n.Value[axis_]; }
  PlanePoint at(const ResultNode& n) const {
    return {n.Value[AxisSlot(r_.AxisX)], n.Value[AxisSlot(r_.AxisY)]};
  }

  // Interpolates linearly along the edge: values 2 and 6 with level 3 give t = 0.25, a quarter of
  // the way from p to q. An edge with an end where the condition holds gives no crossing, which
  // cuts the isoline there.
  std::optional<PlanePoint> crossing(const ResultNode& p, const ResultNode& q) const {
    const double d = double(value(q)) - value(p);
    // A flat edge has no single crossing, and dividing by its tiny difference would be
    // meaningless.
    if (std::fabs(d) < 1e-7) return std::nullopt;
    const double t = (double(level_) - value(p)) / d;
    if (t < 0 || t > 1) return std::nullopt;
    if (holds_(p) || holds_(q)) return std::nullopt;
    const PlanePoint a = at(p);
    const PlanePoint b = at(q);
    return PlanePoint{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
  }

  std::optional<Segment> throughVertex(const ResultNode& p, const ResultNode& q,
                                       const ResultNode& r) const {
    // The level counts as passing through p when it is over a thousand times closer to p's value
    // than q and r are to each other: with 0 at q and 10 at r, p must be within 0.01 of the level.
    if (!(std::fabs(double(value(q)) - value(r)) > 1000 * std::fabs(double(level_) - value(p)))) {
      return std::nullopt;
    }
    const std::optional<PlanePoint> c = crossing(q, r);
    if (!c) return std::nullopt;
    return Segment{at(p), *c};
  }

  std::optional<Segment> segment(const Triangle& t) const {
    const ResultNode& A = *t.VertexA;
    const ResultNode& B = *t.VertexB;
    const ResultNode& C = *t.VertexC;
    // Vertices are tried before edges. A level passing through A crosses BA and CA at the same
    // point, so the pair tests below would join A to itself and lose the crossing of CB.
    if (auto s = throughVertex(C, B, A)) return s;
    if (auto s = throughVertex(C, A, B)) return s;
    if (auto s = throughVertex(B, A, C)) return s;
    const auto ba = crossing(B, A);
    const auto ca = crossing(C, A);
    const auto cb = crossing(C, B);
    if (ba && ca) return Segment{*ba, *ca};
    if (ba && cb) return Segment{*ba, *cb};
    if (ca && cb) return Segment{*ca, *cb};
    return std::nullopt;
  }

 private:
  const ResearchRecord& r_;
  std::size_t axis_;
  float level_;
  const std::function<bool(const ResultNode&)>& holds_;
};

}  // namespace

void ResearchPlot::markCells(Point from, Point to, int legendIndex) {
  // The index shares its cell with two marks, 0 for empty and kLabelCell for covered by a label,
  // so it must lie strictly between them.
  if (legendIndex <= 0 || legendIndex >= kLabelCell) return;
  // Bresenham's line over the 8 x 8 cells.
  int c = from.x >> 3;
  int r = from.y >> 3;
  const int c1 = to.x >> 3;
  const int r1 = to.y >> 3;
  const int dc = std::abs(c1 - c);
  const int dr = -std::abs(r1 - r);
  const int sc = c < c1 ? 1 : -1;
  const int sr = r < r1 ? 1 : -1;
  int error = dc + dr;
  // From cell (0,0) to (3,1) the error starts at 2 and the walk visits (0,0), (1,0), (2,1) and
  // (3,1). Both tests read the same e2, so one step can move diagonally.
  while (true) {
    // The walk may leave the grid; cells outside are skipped, but the steps go on until the end
    // cell.
    if (c >= 0 && c < kLabelGridColumns && r >= 0 && r < kLabelGridRows) {
      std::uint8_t& cell = labelGrid_[AxisSlot(CellIndex(c, r))];
      // The first level to reach a cell keeps it.
      if (cell == 0) cell = static_cast<std::uint8_t>(legendIndex);
    }
    if (c == c1 && r == r1) break;
    const int e2 = 2 * error;
    if (e2 >= dr) {
      error += dr;
      c += sc;
    }
    if (e2 <= dc) {
      error += dc;
      r += sr;
    }
  }
}

// Criterion axes follow the parameters: with 2 parameters, k = 1 is axis 3. Draw must have cleared
// Legend and labelGrid_ and set shift_ before the first call.
void ResearchPlot::DrawIsolines(Canvas& canvas, int k) {
  ResearchRecord& r = research_.record();
  const int axis = r.ParamCount + k;
  const auto a = AxisSlot(axis);
  const IsolineLevels parsed = ParseIsolineLevels(research_.LevelText[AxisSlot(k)].value_or(""));
  std::vector<float> levels = parsed.levels;
  if (parsed.automatic) {
    // Must come before NiceScale, which reads the range that this fits to the nodes.
    FitAxis(research_, axis);
    float step = 0;
    int divisions = 0;
    NiceScale(5, 20, r.ViewMax[a], r.ViewMin[a], step, divisions);
    r.Divisions[a] = static_cast<std::int16_t>(divisions);
    // Both ends are included: ViewMin 0, step 2 and 5 divisions give the six levels 0, 2, ... 10.
    // A step of 0 adds none.
    for (int d = 0; d <= divisions && step > 0; ++d) levels.push_back(r.ViewMin[a] + d * step);
  }

  ModelContext empty;
  ModelContext& model = research_.model() ? *research_.model() : empty;
  std::unordered_map<const ResultNode*, bool> holdsAt;
  // The condition holds when it evaluates without error to exactly 0. Answers are cached by node,
  // since neighbouring triangles share vertices and each level asks again.
  const std::function<bool(const ResultNode&)> holds = [&](const ResultNode& n) {
    if (!parsed.condition) return false;
    const auto known = holdsAt.find(&n);
    if (known != holdsAt.end()) return known->second;
    const NodeNames names(r, n);
    // Put back after the evaluation, so that drawing does not disturb the model's last message.
    const std::string message = model.LastMessage;
    const Evaluation e = Evaluate(model, *parsed.condition, &names, kNoLevelLimit, false);
    model.LastMessage = message;
    const bool result = e.ok() && e.value == 0;
    holdsAt.emplace(&n, result);
    return result;
  };

  // Criterion 1 gets colour 15, criterion 2 gets 14, and so on downwards.
  const auto colour = static_cast<std::uint8_t>(16 - k);
  // The same mapping as Column and Row, but for interpolated points, which are held in double.
  auto pixel = [&](PlanePoint p) {
    const ResearchRecord& rr = research_.record();
    const double xlo = rr.ViewMin[AxisSlot(rr.AxisX)], xhi = rr.ViewMax[AxisSlot(rr.AxisX)];
    const double ylo = rr.ViewMin[AxisSlot(rr.AxisY)], yhi = rr.ViewMax[AxisSlot(rr.AxisY)];
    const int x = xhi > xlo ? 40 + RoundToPixel((width_ - 48) * (p.x - xlo) / (xhi - xlo)) : 200;
    const int y = yhi > ylo ? height_ - 12 - RoundToPixel((height_ - 16) * (p.y - ylo) / (yhi - ylo))
                            : 200;
    return Point{x, y};
  };
  // Each triangle's span of values: a level outside it neither crosses
  // the triangle nor fills it.
  struct Span {
    const Triangle* triangle;
    float lo;
    float hi;
  };
  std::vector<Span> spans;
  for (const Triangle* t = research_.triangles(); t; t = t->Next) {
    const float va = t->VertexA->Value[a], vb = t->VertexB->Value[a], vc = t->VertexC->Value[a];
    spans.push_back({t, std::min({va, vb, vc}), std::max({va, vb, vc})});
  }
  for (const float level : levels) {
    // The colour travels as the entry's last character; PlaceLegendLabels splits it off again.
    research_.Legend.push_back(Trimmed(r.AxisName[a]) + "=" + Trimmed(FormatReal(level, 0, 6, 3)) +
                               std::string(1, static_cast<char>(colour)));
    const int legendIndex = static_cast<int>(research_.Legend.size());
    const LevelCut cut(r, axis, level, holds);
    canvas.setColour(colour);
    for (const Span& span : spans) {
      // Negated so that a NaN fails the test and the triangle is skipped.
      if (!(level >= span.lo && level <= span.hi)) continue;
      const Triangle* t = span.triangle;
      // A triangle lying wholly at the level has only flat edges, so no segment could come from
      // it; it is filled instead.
      if (cut.value(*t->VertexA) == level && cut.value(*t->VertexB) == level &&
          cut.value(*t->VertexC) == level && !holds(*t->VertexA)) {
        std::array<Point, 3> corners = {NodePoint(*t->VertexA), NodePoint(*t->VertexB),
                                        NodePoint(*t->VertexC)};
        for (Point& p : corners) p = {p.x - shift_.x, p.y - shift_.y};
        canvas.setFillStyle(FillStyle::Solid, colour);
        canvas.fillPolygon(corners);
        continue;
      }
      const std::optional<Segment> s = cut.segment(*t);
      if (!s) continue;
      const Point p = pixel(s->from);
      const Point q = pixel(s->to);
      // The canvas counts from the clipped corner, hence the shift; markCells takes unshifted
      // pixels, as the label grid covers the whole view.
      canvas.line(p.x - shift_.x, p.y - shift_.y, q.x - shift_.x, q.y - shift_.y);
      markCells(p, q, legendIndex);
    }
  }
}

// Works on the cells DrawIsolines marked, so it must run after it. Each cell of an entry's level
// is tried as the label's start, rightmost column first, and the cheapest wins; a cost of 0 ends
// the search.
std::vector<PlotLabel> ResearchPlot::PlaceLegendLabels() {
  std::vector<PlotLabel> labels;
  const std::vector<std::string>& legend = research_.Legend;
  for (std::size_t item = 1; item <= legend.size() && item < kLabelCell; ++item) {
    const std::string& text = legend[item - 1];
    const int n = static_cast<int>(text.size());
    if (n < 2) continue;
    int bestCost = 999;
    int bestColumn = -1;
    int bestRow = -1;
    for (int c = kLabelGridColumns - 1; c >= 0 && bestCost > 0; --c) {
      for (int row = 0; row < kLabelGridRows && bestCost > 0; ++row) {
        if (labelGrid_[AxisSlot(CellIndex(c, row))] != item) continue;
        // n includes the colour character, so the text covers n - 1 cells: n = 9 at column 10
        // spans 10 to 17. Near the right edge the start moves left, from column 60 to 53.
        const int first = std::max(std::min(c, 62 - n), 0);
        const int last = std::min(c + n - 2, kLabelGridColumns - 1);
        int cost = 0;
        for (int col = first; col <= last; ++col) {
          const std::uint8_t cell = labelGrid_[AxisSlot(CellIndex(col, row))];
          // The level's own cells are free, empty or foreign ones cost 1 and labelled ones 255.
          // Four labelled cells make 1020, above the starting 999, so such a place is refused.
          if (cell != item) cost += cell == kLabelCell ? 255 : 1;
        }
        if (cost < bestCost) {
          bestCost = cost;
          bestColumn = first;
          bestRow = row;
        }
      }
    }
    if (bestColumn < 0) continue;
    const int last = std::min(bestColumn + n - 2, kLabelGridColumns - 1);
    // Reserved for the entries that follow; marks of other levels under the label are lost as
    // starting places.
    for (int col = bestColumn; col <= last; ++col) labelGrid_[AxisSlot(CellIndex(col, bestRow))] = kLabelCell;
    labels.push_back({bestColumn * 8, bestRow * 8, text.substr(0, text.size() - 1),
                      static_cast<std::uint8_t>(text.back())});
  }
  return labels;
}

}  // namespace velmo
