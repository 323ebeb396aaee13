/*
 * Nodes are found and dropped through one bucket per key, and a key without a bucket reads as the
 * shared empty list.
 */
#include "research/node_grid_index.h"

#include <algorithm>

namespace velmo {

void NodeGridIndex::remove(const Key& key, ResultNode* node) {
  auto it = buckets_.find(key);
  if (it == buckets_.end()) return;
  auto& nodes = it->second;
  nodes.erase(std::remove(nodes.begin(), nodes.end(), node), nodes.end());
  // Ends the life of a reference that at() returned for this key.
  if (nodes.empty()) buckets_.erase(it);
}

const std::vector<ResultNode*>& NodeGridIndex::at(const Key& key) const {
  auto it = buckets_.find(key);
  return it == buckets_.end() ? empty_ : it->second;
}

}  // namespace velmo
