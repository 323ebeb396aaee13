#pragma once
// The free memory that models, graphs and research draw from. Everything they
// allocate is charged here first, so "not enough memory" is a real, testable
// path instead of whatever the operating system happens to allow.

#include <atomic>
#include <cstdint>

namespace velmo {

class MemoryBudget {
 public:
  static constexpr std::int64_t kDefaultCapacity = std::int64_t{64} << 20;  // 64 MiB

  explicit MemoryBudget(std::int64_t capacity = kDefaultCapacity);
  MemoryBudget(const MemoryBudget&) = delete;
  MemoryBudget& operator=(const MemoryBudget&) = delete;

  // Charges bytes when that many are free; false (and nothing taken) if not.
  bool take(std::int64_t bytes);
  // Returns bytes taken before.
  void give(std::int64_t bytes);

  std::int64_t freeBytes() const;
  std::int64_t used() const;
  std::int64_t capacity() const;
  // A capacity below what is in use leaves nothing free until enough is given back.
  void setCapacity(std::int64_t capacity);

 private:
  std::atomic<std::int64_t> capacity_;
  std::atomic<std::int64_t> used_{0};
};

}  // namespace velmo
