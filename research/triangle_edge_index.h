#pragma once
// The triangles of a triangulation found by their edges, and the newest
// triangle not yet checked by the flip pass, without walking the list. A
// node keeps the triangles it is a vertex of, so the triangles on an edge
// are among the few of either end.

#include <algorithm>
#include <cstdint>
#include <vector>

#include "research/research_nodes.h"

namespace velmo {

class TriangleEdgeIndex {
 public:
  void add(Triangle* t) {
    ResultNode* const vertices[3] = {t->VertexA, t->VertexB, t->VertexC};
    for (int k = 0; k < 3; ++k) {
      auto& list = vertices[k]->incident;
      t->incidentSlot[k] = static_cast<std::uint32_t>(list.size());
      list.push_back({t, vertices[(k + 1) % 3], vertices[(k + 2) % 3], t->order});
    }
    unchecked_.push_back(t);
  }
  void remove(Triangle* t) {
    // Which triangle of a node's list stands where does not matter: the
    // last one takes the place of the one removed.
    ResultNode* const vertices[3] = {t->VertexA, t->VertexB, t->VertexC};
    for (int k = 0; k < 3; ++k) {
      auto& list = vertices[k]->incident;
      const std::uint32_t slot = t->incidentSlot[k];
      const ResultNode::Incident last = list.back();
      list.pop_back();
      if (last.triangle == t) continue;
      list[slot] = last;
      Triangle* moved = last.triangle;
      moved->incidentSlot[moved->VertexA == vertices[k] ? 0 : moved->VertexB == vertices[k] ? 1 : 2] = slot;
    }
  }
  // The newest triangle other than t with the edge a-b.
  Triangle* across(const Triangle* t, const ResultNode* a, const ResultNode* b) const {
    // The triangles on the edge are among those of either end: the end
    // with fewer is searched.
    if (b->incident.size() < a->incident.size()) std::swap(a, b);
    const ResultNode::Incident* best = nullptr;
    for (const ResultNode::Incident& other : a->incident) {
      if ((other.first != b && other.second != b) || other.triangle == t) continue;
      if (!best || other.order > best->order) best = &other;
    }
    return best ? best->triangle : nullptr;
  }
  // The newest unchecked triangle, or null. The room of a removed triangle
  // may hold a newer one by now; that one has an entry of its own nearer
  // the top, and is checked or removed once the older entry comes up.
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
