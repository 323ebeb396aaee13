/*
 * Counts the bytes in use against a capacity, without a lock: take raises the count by
 * compare-and-swap and give lowers it, from whichever threads call them.
 */
#include "model/core/memory_budget.h"

namespace velmo {

MemoryBudget::MemoryBudget(std::int64_t capacity) : capacity_(capacity) {}

bool MemoryBudget::take(std::int64_t bytes) {
  if (bytes < 0) return false;
  std::int64_t current = used_.load(std::memory_order_relaxed);
  for (;;) {
    const std::int64_t limit = capacity_.load(std::memory_order_relaxed);
    // Comparing with the difference avoids forming current + bytes, which a huge request could
    // overflow. With limit 100 and current 120 the difference is -20, so even a request for 0
    // bytes is refused.
    if (bytes > limit - current) return false;
    if (used_.compare_exchange_weak(current, current + bytes, std::memory_order_acq_rel,
                                    std::memory_order_relaxed))
      return true;
  }
}

void MemoryBudget::give(std::int64_t bytes) {
  if (bytes > 0) used_.fetch_sub(bytes, std::memory_order_acq_rel);
}

std::int64_t MemoryBudget::freeBytes() const {
  const std::int64_t free = capacity_.load(std::memory_order_relaxed) - used();
  return free > 0 ? free : 0;
}

std::int64_t MemoryBudget::used() const { return used_.load(std::memory_order_acquire); }

std::int64_t MemoryBudget::capacity() const { return capacity_.load(std::memory_order_relaxed); }

void MemoryBudget::setCapacity(std::int64_t capacity) {
  capacity_.store(capacity, std::memory_order_relaxed);
}

}  // namespace velmo
