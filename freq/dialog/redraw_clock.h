#pragma once
// Says when a long computation should show its progress again: at most once
// every interval on the time-of-day clock (hundredths of a second, which
// wraps at midnight).

#include <cstdint>
#include <functional>

namespace velmo {

inline constexpr std::uint32_t kFreqRedrawInterval = 500;  // 5 seconds

class RedrawClock {
 public:
  // The interval counts from the moment of construction.
  RedrawClock(std::function<std::uint32_t()> clock, std::uint32_t interval);

  // True once the interval has passed since the last time it said so.
  bool due();

 private:
  std::function<std::uint32_t()> clock_;
  std::uint32_t interval_;
  std::uint32_t last_;
};

}  // namespace velmo
