// The triangulation of the nodes of one slice, kept as nodes arrive: the
// hull ring through the nodes' links, outside nodes joined to the edges
// they see, inside nodes splitting the triangle they fall in, and the flip
// pass that replaces a long diagonal of a convex quadrilateral by the
// short one.
//
// The flip pass takes the first unchecked triangle of the list again after
// every flip and looks for the triangle across each edge. Triangles are
// only ever added at the head, so the first unchecked one is the newest
// one still unchecked, and the triangle across an edge that stands first
// in the list is the newest one on that edge: a stack and an edge index
// find both without walking the list, with the same triangles in the same
// order as the walk.

#include <algorithm>
#include <cmath>

#include "research/plane_geometry.h"
#include "research/triangle_edge_index.h"
#include "research/research_state.h"

namespace velmo {

namespace {

bool hasVertex(const Triangle& t, const ResultNode* n) {
  return t.VertexA == n || t.VertexB == n || t.VertexC == n;
}

}  // namespace

float ResearchState::visibilityTolerance() const {
  // The tolerance as written suits planes of unit size; a plane in small
  // units (a capacitance in farads) scales it down with its area.
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  const double area = double(record_.RangeMax[x] - record_.RangeMin[x]) *
                      double(record_.RangeMax[y] - record_.RangeMin[y]);
  const double scale = std::isfinite(area) && area >= 0 ? std::min(1.0, area) : 1.0;
  return static_cast<float>(0.00001 * scale);
}

void ResearchState::linkTriangle(Triangle* t) {
  t->Prev = nullptr;
  t->Next = triangleHead_;
  if (triangleHead_) triangleHead_->Prev = t;
  triangleHead_ = t;
  edges_.add(t);
}

void ResearchState::unlinkTriangle(Triangle* t) {
  (t->Prev ? t->Prev->Next : triangleHead_) = t->Next;
  if (t->Next) t->Next->Prev = t->Prev;
  t->Next = t->Prev = nullptr;
  t->removed = true;
  edges_.remove(t);
  triangles_.give(t);
}

void ResearchState::syncCorners() {
  if (cornerAxisX_ == record_.AxisX && cornerAxisY_ == record_.AxisY) return;
  cornerAxisX_ = record_.AxisX;
  cornerAxisY_ = record_.AxisY;
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  for (Triangle* t = triangleHead_; t; t = t->Next) {
    const ResultNode* vertices[3] = {t->VertexA, t->VertexB, t->VertexC};
    for (int k = 0; k < 3; ++k) t->corner[k] = {vertices[k]->Value[x], vertices[k]->Value[y]};
  }
}

bool ResearchState::AddTriangle(ResultNode* a, ResultNode* b, ResultNode* c) {
  buildTriangulation();
  syncCorners();
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  return addTriangleAt(a, b, c, {a->Value[x], a->Value[y]}, {b->Value[x], b->Value[y]}, {c->Value[x], c->Value[y]});
}

bool ResearchState::addTriangleAt(ResultNode* a, ResultNode* b, ResultNode* c, PlanePoint pa, PlanePoint pb,
                                  PlanePoint pc) {
  if (Collinear(pa, pb, pc)) return false;
  Triangle* t = triangles_.take();
  t->VertexA = a;
  t->VertexB = b;
  t->VertexC = c;
  t->corner[0] = pa;
  t->corner[1] = pb;
  t->corner[2] = pc;
  linkTriangle(t);
  if (record_.DisplayMode == kShowTriangulation && port_) {
    PlotColour = PlotColour >= 15 ? 1 : PlotColour + 1;
    port_->drawTriangle(*t, PlotColour);
  }
  return true;
}

void ResearchState::RemoveTriangle(Triangle* t) {
  if (record_.DisplayMode == kShowTriangulation && port_) port_->drawTriangle(*t, 0);
  unlinkTriangle(t);
}

void ResearchState::RemoveAllTriangles() {
  // The hull ring stays as the triangles left it.
  buildTriangulation();
  while (triangleHead_) RemoveTriangle(triangleHead_);
  triangles_.clear();
  edges_.clear();
}

bool ResearchState::sameSlice(const ResultNode& a, const ResultNode& b) const {
  for (int i = 1; i <= record_.ParamCount; ++i) {
    if (i == record_.AxisX || i == record_.AxisY) continue;
    const auto k = static_cast<std::size_t>(i);
    if (std::fabs(a.Value[k] - b.Value[k]) > 0.001f * record_.Step[k]) return false;
  }
  return true;
}

void ResearchState::movePlaced(ResultNode* n) {
  if (NewNodes.remove(n)) PlacedNodes.push(n);
}

void ResearchState::placeInTriangulation(ResultNode* q) {
  if (!InSlice(*q, true)) return;
  if (!triangulateOnDemand_) buildTriangulation();
  if (!PlacedNodes.head) {
    startTriangulation(q);
    return;
  }
  if (!NewNodes.remove(q)) {
    // Placed before: its triangles go with the others as they stand.
    buildTriangulation();
    triangulateNode(q, PlacedNodes.head, visibilityTolerance());
    return;
  }
  PlacedNodes.push(q);
  if (triangulateOnDemand_) {
    notePlacing({q});
  } else {
    triangulateNode(q, q->Next, visibilityTolerance());
  }
}

void ResearchState::triangulateNode(ResultNode* q, ResultNode* from, double tolerance) {
  syncCorners();
  if (!insertIntoHull(q, from, tolerance)) insertInside(q);
  flipPass();
}

bool ResearchState::startTriangulation(ResultNode* q) {
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  const PlanePoint pq{q->Value[x], q->Value[y]};
  for (ResultNode* f = NewNodes.head; f; f = f->Next) {
    if (f == q || f->State != kNodeComputed || !sameSlice(*f, *q)) continue;
    const PlanePoint pf{f->Value[x], f->Value[y]};
    for (ResultNode* h = f->Next; h; h = h->Next) {
      if (h == q || h->State != kNodeComputed || !sameSlice(*h, *q)) continue;
      const PlanePoint ph{h->Value[x], h->Value[y]};
      // The first triangle would be refused.
      if (Collinear(pq, pf, ph)) continue;
      ResultNode* second = f;
      ResultNode* third = h;
      if (Orientation(pq, pf, ph) < 0) std::swap(second, third);
      for (ResultNode* n : {q, second, third}) movePlaced(n);
      if (triangulateOnDemand_) {
        notePlacing({q, f, h});
      } else {
        buildTriangulation();
        beginTriangles(q, f, h);
      }
      for (ResultNode* n = NewNodes.head; n;) {
        ResultNode* next = n->Next;
        PlaceNode(n);
        n = next;
      }
      return true;
    }
  }
  return false;
}

void ResearchState::beginTriangles(ResultNode* q, ResultNode* f, ResultNode* h) {
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  AddTriangle(q, f, h);
  ResultNode* second = f;
  ResultNode* third = h;
  if (Orientation({q->Value[x], q->Value[y]}, {f->Value[x], f->Value[y]}, {h->Value[x], h->Value[y]}) < 0) {
    std::swap(second, third);
  }
  q->Link = second;
  second->Link = third;
  third->Link = q;
  flipPass();
}

void ResearchState::notePlacing(const TrianglePlacing& placing) {
  if (!pendingTriangulation_) {
    pendingTriangulation_ = PendingTriangulation{{}, record_.AxisX, record_.AxisY, record_.DisplayMode,
                                                 visibilityTolerance()};
  }
  pendingTriangulation_->placings.push_back(placing);
}

void ResearchState::buildTriangulation() {
  if (!pendingTriangulation_) return;
  const PendingTriangulation pending = std::move(*pendingTriangulation_);
  pendingTriangulation_.reset();
  // The plane as it was shown when the nodes were placed; the corners are
  // taken again when the axes have changed since.
  const std::int16_t axisX = record_.AxisX;
  const std::int16_t axisY = record_.AxisY;
  const std::uint8_t displayMode = record_.DisplayMode;
  record_.AxisX = pending.axisX;
  record_.AxisY = pending.axisY;
  record_.DisplayMode = pending.displayMode;
  // Every node came from NewNodes to the head of PlacedNodes, and nothing
  // but the later placings stands in front of it since: the node behind
  // it was the head when it was placed.
  for (const TrianglePlacing& p : pending.placings) {
    if (p.first) {
      beginTriangles(p.node, p.first, p.second);
    } else {
      triangulateNode(p.node, p.node->Next, pending.tolerance);
    }
  }
  record_.AxisX = axisX;
  record_.AxisY = axisY;
  record_.DisplayMode = displayMode;
}

bool ResearchState::insertIntoHull(ResultNode* q, ResultNode* from, double tolerance) {
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  ResultNode* start = from;
  while (start && !start->Link) start = start->Next;
  if (!start) return false;
  const PlanePoint pq{q->Value[x], q->Value[y]};
  ResultNode* chainStart = start;
  ResultNode* chainEnd = nullptr;
  ResultNode* nearEdge = nullptr;  // an edge q lies just outside of, within the tolerance
  int state = 0;
  bool added = false;
  ResultNode* a = start;
  do {
    ResultNode* b = a->Link;
    const PlanePoint pa{a->Value[x], a->Value[y]}, pb{b->Value[x], b->Value[y]};
    const double orientation = Orientation(pq, pa, pb);
    if (orientation < -tolerance) {
      if (state == 0) {
        chainEnd = b;
      } else if (state == 1) {
        chainStart = a;
        if (chainEnd) {
          state = 2;
        } else {
          chainEnd = b;
          state = 0;
        }
      }
      if (AddTriangle(q, a, b)) added = true;
    } else {
      if (orientation < 0 && !nearEdge && !Collinear(pq, pa, pb)) nearEdge = a;
      if (state == 0) state = 1;
    }
    a = b;
  } while (a != start && a != nullptr);

  if (added) {
    for (ResultNode* n = chainStart->Link; n && n != chainEnd;) {
      ResultNode* next = n->Link;
      n->Link = nullptr;
      n = next;
    }
    chainStart->Link = q;
    q->Link = chainEnd;
    return true;
  }
  if (!nearEdge) return false;
  // Just outside an edge: q joins the ring there and splits the triangle on
  // that edge, instead of lying in a sliver outside the ring.
  ResultNode* b = nearEdge->Link;
  Triangle* t = nullptr;
  for (Triangle* s = triangleHead_; s; s = s->Next) {
    if (hasVertex(*s, nearEdge) && hasVertex(*s, b)) {
      t = s;
      break;
    }
  }
  nearEdge->Link = q;
  q->Link = b;
  if (t) {
    ResultNode* c = t->VertexA != nearEdge && t->VertexA != b   ? t->VertexA
                    : t->VertexB != nearEdge && t->VertexB != b ? t->VertexB
                                                                : t->VertexC;
    RemoveTriangle(t);
    AddTriangle(q, nearEdge, c);
    AddTriangle(q, c, b);
  }
  return true;
}

void ResearchState::insertInside(ResultNode* q) {
  const auto x = static_cast<std::size_t>(record_.AxisX);
  const auto y = static_cast<std::size_t>(record_.AxisY);
  const PlanePoint pq{q->Value[x], q->Value[y]};
  auto point = [x, y](const ResultNode* n) { return PlanePoint{n->Value[x], n->Value[y]}; };
  for (;;) {
    Triangle* t = triangleHead_;
    for (; t; t = t->Next) {
      if (!t->Checked || hasVertex(*t, q)) continue;
      if (InTriangle(pq, point(t->VertexA), point(t->VertexB), point(t->VertexC))) break;
    }
    if (!t) return;
    ResultNode* A = t->VertexA;
    ResultNode* B = t->VertexB;
    ResultNode* C = t->VertexC;
    RemoveTriangle(t);
    const bool ab = AddTriangle(q, A, B);
    const bool ac = AddTriangle(q, A, C);
    const bool cb = AddTriangle(q, C, B);
    if (ab && ac && cb) return;
    // q lies on an edge: on the hull it joins the ring between the edge's
    // ends, which must be neighbours there (a diagonal between two hull
    // corners has both ends on the hull too); inside, the triangle across
    // the edge is split as well.
    for (auto [u, v] : {std::pair{A, B}, std::pair{A, C}, std::pair{C, B}}) {
      if (!Collinear(pq, point(u), point(v))) continue;
      if (u->Link == v) {
        u->Link = q;
        q->Link = v;
        return;
      }
      if (v->Link == u) {
        v->Link = q;
        q->Link = u;
        return;
      }
    }
  }
}

Triangle* ResearchState::findNeighbour(const Triangle* t, ResultNode* a, ResultNode* b) const {
  if (!literalFlips_) return edges_.across(t, a, b);
  for (Triangle* s = triangleHead_; s; s = s->Next) {
    if (s != t && hasVertex(*s, a) && hasVertex(*s, b)) return s;
  }
  return nullptr;
}

// True when an edge of t flipped (t is then gone).
bool ResearchState::tryFlips(Triangle* t) {
  // The edges A-B, B-C and C-A in turn, each with the corner facing it.
  static constexpr int kEdges[3][3] = {{0, 1, 2}, {1, 2, 0}, {2, 0, 1}};
  ResultNode* const vertices[3] = {t->VertexA, t->VertexB, t->VertexC};
  for (const auto& [ia, ib, ic] : kEdges) {
    ResultNode* a = vertices[ia];
    ResultNode* b = vertices[ib];
    Triangle* s = findNeighbour(t, a, b);
    if (!s) continue;
    const int k = s->VertexA != a && s->VertexA != b ? 0 : s->VertexB != a && s->VertexB != b ? 1 : 2;
    const PlanePoint pa = t->corner[ia], pb = t->corner[ib], pc = t->corner[ic], pd = s->corner[k];
    // Distances compared by their squares.
    const double cd = (pc.x - pd.x) * (pc.x - pd.x) + (pc.y - pd.y) * (pc.y - pd.y);
    const double ab = (pa.x - pb.x) * (pa.x - pb.x) + (pa.y - pb.y) * (pa.y - pb.y);
    if (!(cd < ab) || Collinear(pc, pd, pa) || Collinear(pc, pd, pb)) continue;
    if (!(Orientation(pa, pc, pd) * Orientation(pb, pc, pd) < 0)) continue;
    ResultNode* c = vertices[ic];
    ResultNode* d = k == 0 ? s->VertexA : k == 1 ? s->VertexB : s->VertexC;
    RemoveTriangle(t);
    RemoveTriangle(s);
    addTriangleAt(a, c, d, pa, pc, pd);
    addTriangleAt(b, c, d, pb, pc, pd);
    return true;
  }
  return false;
}

void ResearchState::flipPass() {
  if (literalFlips_) {
    flipPassLiteral();
    return;
  }
  while (Triangle* t = edges_.firstUnchecked()) {
    if (!tryFlips(t)) t->Checked = 1;
  }
}

void ResearchState::flipPassLiteral() {
  for (;;) {
    Triangle* t = triangleHead_;
    while (t && t->Checked) t = t->Next;
    if (!t) return;
    if (!tryFlips(t)) t->Checked = 1;
  }
}

}  // namespace velmo
