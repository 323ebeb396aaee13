/*
 * Formats the read-out and remembers the last text, so that an unchanged one needs no drawing.
 */
#include "app/idle_indicator.h"

#include <cstdio>

namespace velmo {

std::string idleIndicatorText(std::int64_t freeBytes, std::uint32_t hundredthsSinceMidnight) {
  // Parts of a second are dropped: 4704567 hundredths are 47045 seconds, shown as 13:04:05.
  const std::uint32_t seconds = hundredthsSinceMidnight / 100;
  char text[48];
  std::snprintf(text, sizeof text, "~Mem~ %5lldk ~ %02u:%02u:%02u ",
                static_cast<long long>(freeBytes / 1024), seconds / 3600 % 24, seconds / 60 % 60,
                seconds % 60);
  return text;
}

bool IdleIndicator::changed(const std::string& text) {
  if (text == shown_) return false;
  shown_ = text;
  return true;
}

}  // namespace velmo
