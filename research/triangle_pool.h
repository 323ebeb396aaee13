#pragma once
// The storage of a triangulation's triangles: blocks that are kept for the
// life of the triangulation, with the triangles the flips remove taken
// again by the next ones added, so that placing a node allocates nothing
// once the pool has grown to the triangulation's size.

#include <cstdint>
#include <memory>
#include <vector>

#include "research/research_nodes.h"

namespace velmo {

class TrianglePool {
 public:
  // A triangle unlinked, unchecked and numbered as the next one added (1
  // for the first); the caller sets its corners.
  Triangle* take() {
    Triangle* t;
    if (!free_.empty()) {
      t = free_.back();
      free_.pop_back();
    } else {
      if (usedInBlock_ == kBlockSize || blocks_.empty()) {
        blocks_.push_back(std::make_unique<Triangle[]>(kBlockSize));
        usedInBlock_ = 0;
      }
      t = &blocks_.back()[usedInBlock_++];
    }
    // What the caller does not set: the links, the flags and the number.
    t->Next = t->Prev = nullptr;
    t->Checked = 0;
    t->removed = false;
    t->order = ++added_;
    return t;
  }
  // `t` is out of the list; its room goes to a later triangle.
  void give(Triangle* t) { free_.push_back(t); }
  // Every triangle gone; the numbering starts again.
  void clear() {
    blocks_.clear();
    free_.clear();
    usedInBlock_ = 0;
    added_ = 0;
  }

 private:
  static constexpr std::size_t kBlockSize = 1024;
  std::vector<std::unique_ptr<Triangle[]>> blocks_;
  std::vector<Triangle*> free_;
  std::size_t usedInBlock_ = 0;
  std::uint64_t added_ = 0;
};

}  // namespace velmo
