/*
 * Sizes the writer's hash table and empties it by moving to a new generation.
 */
#include "io/compression_dictionary.h"

#include <algorithm>
#include <bit>

namespace velmo {

ChildIndex::ChildIndex(int capacity) : capacity_(capacity) {
  // 4352 entries ask for 34816 slots, rounded up to 65536, which makes the shift 16.
  const std::uint32_t slots = std::bit_ceil(static_cast<std::uint32_t>(std::max(capacity, 256)) * 8u);
  slots_.assign(slots, 0);
  mask_ = slots - 1;
  shift_ = 32u - static_cast<unsigned>(std::countr_zero(slots));
}

void ChildIndex::Clear() {
  if (generation_ < kLastGeneration) {
    ++generation_;
    return;
  }
  std::fill(slots_.begin(), slots_.end(), std::uint64_t{0});
  generation_ = 1;
}

}  // namespace velmo
