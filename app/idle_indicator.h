#pragma once
// The free-memory and clock read-out at the right end of the menu bar. Its
// text is formatted on every idle call and drawn only when it changed, which
// is at most once a second.

#include <cstdint>
#include <string>

namespace velmo {

// "~Mem~ 12345k ~ 13:04:05 ": the label, free kilobytes and the time of day.
std::string idleIndicatorText(std::int64_t freeBytes, std::uint32_t hundredthsSinceMidnight);

class IdleIndicator {
 public:
  static constexpr int kWidth = 224;   // pixels, at the right end of the menu bar
  static constexpr int kHeight = 16;
  static constexpr int kTextTop = 4;

  // True when `text` differs from the one shown last; it is then remembered
  // as shown.
  bool changed(const std::string& text);
  const std::string& shown() const { return shown_; }
  // Forget what was shown, so the next call draws (after the screen was rebuilt).
  void invalidate() { shown_.clear(); }

 private:
  std::string shown_;
};

}  // namespace velmo
