#pragma once
// The triangles of a triangulation found by their edges, and the newest
// triangle not yet checked by the flip pass, without walking the list. A
// node keeps the triangles it is a vertex of, so the triangles on an edge
// are among the few of either end.

#include <algorithm>
#include <vector>

#include "research/research_nodes.h"

namespace velmo {

class TriangleEdgeIndex {
 public:
  void add(Triangle* t) {
    for (ResultNode* v : {t->VertexA, t->VertexB, t->VertexC}) v->incident.push_back(t);
    unchecked_.push_back(t);
  }
  void remove(Triangle* t) {
    for (ResultNode* v : {t->VertexA, t->VertexB, t->VertexC}) {
      auto& list = v->incident;
      list.erase(std::remove(list.begin(), list.end(), t), list.end());
    }
  }
  // The newest triangle other than t with the edge a-b.
  Triangle* across(const Triangle* t, const ResultNode* a, const ResultNode* b) const {
    // The triangles on the edge are among those of either end: the end
    // with fewer is searched.
    if (b->incident.size() < a->incident.size()) std::swap(a, b);
    Triangle* best = nullptr;
    for (Triangle* other : a->incident) {
      if (other == t || (best && other->order < best->order)) continue;
      if (other->VertexA == b || other->VertexB == b || other->VertexC == b) best = other;
    }
    return best;
  }
  // The newest unchecked triangle, or null.
  Triangle* firstUnchecked() {
    while (!unchecked_.empty()) {
      Triangle* t = unchecked_.back();
      if (!t->removed && !t->Checked) return t;
      unchecked_.pop_back();
    }
    return nullptr;
  }
  void clear() { unchecked_.clear(); }

 private:
  std::vector<Triangle*> unchecked_;
};

}  // namespace velmo
