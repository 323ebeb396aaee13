#include "io/compression_dictionary.h"

#include <algorithm>
#include <bit>

namespace velmo {

ChildIndex::ChildIndex(int capacity) {
  const std::uint32_t slots = std::bit_ceil(static_cast<std::uint32_t>(std::max(capacity, 256)) * 2u);
  slots_.assign(slots, 0);
  mask_ = slots - 1;
}

void ChildIndex::Clear() { std::fill(slots_.begin(), slots_.end(), std::uint64_t{0}); }

}  // namespace velmo
