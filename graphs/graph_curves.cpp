#include "graphs/graph_curves.h"

#include <algorithm>
#include <array>
#include <optional>

#include "graphs/graph_mapping.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

struct LastPoint {
  bool Has = false;
  Point At;
};

PixelRect MarkRectangle(Point p) {
  auto c = [](int v) { return static_cast<std::int16_t>(std::clamp(v, -32768, 32767)); };
  return {c(p.x), c(p.y - 4), c(p.x + 8), c(p.y + 4)};
}

bool Overlap(const PixelRect& a, const PixelRect& b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

bool Contains(const PixelRect& r, Point p) {
  return r.Left <= p.x && p.x < r.Right && r.Top <= p.y && p.y < r.Bottom;
}

// The groups' rectangles: which have one, and where.
class MarkSet {
 public:
  MarkSet(TGraphView& view, std::size_t groups) : marks_(view.Marks), has_(groups, false) {
    marks_.fill(MarkRecord{});
  }
  bool Has(std::size_t g) const { return has_[g]; }
  bool Placed(std::size_t g) const { return marks_[g].Placed != 0; }
  const PixelRect& Rect(std::size_t g) const { return marks_[g].Rect; }
  void Put(std::size_t g, Point p) {
    has_[g] = true;
    marks_[g] = {0, MarkRectangle(p)};
  }
  void Place(std::size_t g) { marks_[g].Placed = 1; }
  bool OverlapsPlaced(const PixelRect& r) const {
    for (std::size_t o = 0; o < has_.size(); ++o) {
      if (has_[o] && Placed(o) && Overlap(r, Rect(o))) return true;
    }
    return false;
  }
  // The point of a rectangle like `r`, moved up or down in steps of its
  // height to where it overlaps no placed one.
  Point FreeNear(const PixelRect& r) const {
    const Point at{r.Left, r.Top + 4};
    for (int step = 1; step < 4096; ++step) {
      for (int sign : {-1, 1}) {
        const Point p{at.x, at.y + sign * step * 8};
        if (!OverlapsPlaced(MarkRectangle(p))) return p;
      }
    }
    return at;
  }

  // Places every unplaced rectangle that overlaps no other; true when all
  // are placed.
  bool PlaceFree() {
    bool all = true;
    for (std::size_t g = 0; g < has_.size(); ++g) {
      if (!has_[g] || Placed(g)) continue;
      bool free = true;
      for (std::size_t o = 0; o < has_.size() && free; ++o) free = o == g || !has_[o] || !Overlap(Rect(g), Rect(o));
      if (free) {
        marks_[g].Placed = 1;
      } else {
        all = false;
      }
    }
    return all;
  }

 private:
  std::array<MarkRecord, kMaxGraphCurves>& marks_;
  std::vector<bool> has_;
};

}  // namespace

void DrawCurves(const TGraphView& view, const std::vector<CurveGroup>& groups, Canvas& canvas,
                RecordIndex first, RecordIndex last) {
  if (first == kNoRecord || groups.empty()) return;
  const PointMapper mapper(view);
  const std::uint8_t flags = view.Settings().AxesFlags;
  const bool skipZero = (flags & (kZeroGapBridged | kZeroGapBroken)) != 0;
  const bool breakAtZero = (flags & kZeroGapBroken) != 0;
  canvas.setLineStyle(LineStyle::Solid, kSolidPattern, LineWidth::Thin);
  canvas.setWriteMode(WriteMode::Copy);

  std::vector<LastPoint> previous(groups.size());
  const std::span<const float> start = view.store.Record(first);
  for (const CurveGroup& g : groups) {
    if (!GroupPresent(g, start) || (skipZero && start[static_cast<std::size_t>(g.First())] == 0)) continue;
    previous[static_cast<std::size_t>(g.Ordinal)] = {true, mapper.Map(g, start, first)};
  }
  for (RecordIndex k = first; k <= last; ++k) {
    const std::span<const float> record = view.store.Record(k);
    for (const CurveGroup& g : groups) {
      LastPoint& before = previous[static_cast<std::size_t>(g.Ordinal)];
      if (!GroupPresent(g, record)) continue;
      if (skipZero && record[static_cast<std::size_t>(g.First())] == 0) {
        if (breakAtZero) before.Has = false;
        continue;
      }
      const Point p = mapper.Map(g, record, k);
      canvas.setColour(g.Colour());
      if (before.Has) {
        canvas.line(before.At.x, before.At.y, p.x, p.y);
      } else {
        canvas.putPixel(p.x, p.y, g.Colour());
      }
      before = {true, p};
    }
  }
}

void PlaceMarks(TGraphView& view, const std::vector<CurveGroup>& groups) {
  MarkSet marks(view, groups.size());
  if (DrawnOrder(view.OrderMode) == kOrderAcsonometr || view.store.SampleCount() == 0) return;
  const PointMapper mapper(view);
  const RecordIndex last = view.SampleTail();

  for (RecordIndex k = 0; k <= last; ++k) {
    const std::span<const float> record = view.store.Record(k);
    for (const CurveGroup& g : groups) {
      if (GroupPresent(g, record)) marks.Put(static_cast<std::size_t>(g.Ordinal), mapper.Map(g, record, k));
    }
  }
  if (marks.PlaceFree()) return;

  // The rectangles still lying on others go, one group after the other, to
  // the first point along their curve where they overlap no rectangle placed
  // so far, and where they can to one that covers no point of another curve
  // in that block; so no two labels ever lie on each other, not even for
  // curves that run together all the way.
  for (const CurveGroup& g : groups) {
    const auto i = static_cast<std::size_t>(g.Ordinal);
    if (!marks.Has(i) || marks.Placed(i)) continue;
    std::optional<Point> firstFree;
    std::optional<Point> clear;
    for (RecordIndex k = 0; k <= last && !clear; ++k) {
      const std::span<const float> record = view.store.Record(k);
      if (!GroupPresent(g, record)) continue;
      const Point p = mapper.Map(g, record, k);
      const PixelRect rect = MarkRectangle(p);
      if (marks.OverlapsPlaced(rect)) continue;
      if (!firstFree) firstFree = p;
      const bool coversOther = std::any_of(groups.begin(), groups.end(), [&](const CurveGroup& o) {
        return o.Ordinal != g.Ordinal && GroupPresent(o, record) && Contains(rect, mapper.Map(o, record, k));
      });
      if (!coversOther) clear = p;
    }
    if (clear || firstFree) {
      marks.Put(i, clear ? *clear : *firstFree);
    } else {
      // Every point of the curve is covered: the first free place above or
      // below its last rectangle.
      marks.Put(i, marks.FreeNear(marks.Rect(i)));
    }
    marks.Place(i);
  }
}

}  // namespace velmo
