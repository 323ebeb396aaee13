#pragma once
// The triangles of a triangulation found by their edges, and the newest
// triangle not yet checked by the flip pass, without walking the list.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "research/research_nodes.h"

namespace velmo {

class TriangleEdgeIndex {
 public:
  void add(Triangle* t) {
    for (auto [a, b] : edgesOf(t)) edges_[key(a, b)].push_back(t);
    unchecked_.push_back(t);
  }
  void remove(Triangle* t) {
    for (auto [a, b] : edgesOf(t)) {
      auto it = edges_.find(key(a, b));
      if (it == edges_.end()) continue;
      auto& list = it->second;
      list.erase(std::remove(list.begin(), list.end(), t), list.end());
      if (list.empty()) edges_.erase(it);
    }
  }
  // The newest triangle other than t with the edge a-b.
  Triangle* across(const Triangle* t, ResultNode* a, ResultNode* b) const {
    auto it = edges_.find(key(a, b));
    if (it == edges_.end()) return nullptr;
    Triangle* best = nullptr;
    for (Triangle* other : it->second) {
      if (other != t && (!best || other->order > best->order)) best = other;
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
  void clear() {
    edges_.clear();
    unchecked_.clear();
  }

 private:
  struct PairHash {
    std::size_t operator()(const std::pair<const void*, const void*>& p) const {
      const auto a = reinterpret_cast<std::uintptr_t>(p.first);
      const auto b = reinterpret_cast<std::uintptr_t>(p.second);
      return std::hash<std::uintptr_t>()(a * 31u + b);
    }
  };
  static std::pair<const void*, const void*> key(const ResultNode* a, const ResultNode* b) {
    return a < b ? std::pair<const void*, const void*>(a, b) : std::pair<const void*, const void*>(b, a);
  }
  static std::array<std::pair<ResultNode*, ResultNode*>, 3> edgesOf(Triangle* t) {
    return {{{t->VertexA, t->VertexB}, {t->VertexB, t->VertexC}, {t->VertexC, t->VertexA}}};
  }
  std::unordered_map<std::pair<const void*, const void*>, std::vector<Triangle*>, PairHash> edges_;
  std::vector<Triangle*> unchecked_;
};

}  // namespace velmo
