/*
 * Measures the time since the last redraw on a clock that restarts each day, and begins a new
 * interval only when it reports one due.
 */
#include "freq/dialog/redraw_clock.h"

#include "ui/platform/backend.h"

namespace velmo {

RedrawClock::RedrawClock(std::function<std::uint32_t()> clock, std::uint32_t interval)
    : clock_(std::move(clock)), interval_(interval), last_(clock_()) {}

bool RedrawClock::due() {
  const std::uint32_t now = clock_();
  // The added day keeps the unsigned difference from going below zero after midnight: from 100
  // before midnight to 450 after it, the result is 550.
  const std::uint32_t elapsed = (now + kHundredthsPerDay - last_) % kHundredthsPerDay;
  if (elapsed < interval_) return false;
  last_ = now;
  return true;
}

}  // namespace velmo
