#pragma once
// The nodes of a research indexed by their position on the grid, so that
// the duplicate search of a sweep looks at the few nodes at one position
// instead of walking both lists at every grid node.

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "model/research_record.h"

namespace velmo {

struct ResultNode;

class NodeGridIndex {
 public:
  // The nearest grid step of every parameter (unused entries 0).
  using Key = std::array<std::int32_t, kMaxResearchParams>;

  void clear() { buckets_.clear(); }
  void add(const Key& key, ResultNode* node) { buckets_[key].push_back(node); }
  void remove(const Key& key, ResultNode* node);
  // The nodes at `key` (may be empty).
  const std::vector<ResultNode*>& at(const Key& key) const;

 private:
  struct KeyHash {
    std::size_t operator()(const Key& key) const {
      std::uint64_t h = 1469598103934665603ull;
      for (std::int32_t v : key) h = (h ^ static_cast<std::uint32_t>(v)) * 1099511628211ull;
      return static_cast<std::size_t>(h);
    }
  };
  std::unordered_map<Key, std::vector<ResultNode*>, KeyHash> buckets_;
  std::vector<ResultNode*> empty_;
};

}  // namespace velmo
