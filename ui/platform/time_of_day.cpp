/*
 * Reads the system clock once and takes both the local hours, minutes and seconds and the fraction
 * from that one instant, so the two parts belong together.
 */
#include "ui/platform/time_of_day.h"

#include <chrono>
#include <ctime>

namespace velmo {

std::uint32_t localTimeOfDay() {
  const auto now = std::chrono::system_clock::now();
  const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
  std::tm local{};
  localtime_r(&seconds, &local);
  const auto sinceEpoch = now.time_since_epoch();
  const auto hundredths =
      std::chrono::duration_cast<std::chrono::milliseconds>(sinceEpoch).count() % 1000 / 10;
  // 01:00:00.25 gives 3600 * 100 + 25 = 360025.
  return static_cast<std::uint32_t>((local.tm_hour * 3600 + local.tm_min * 60 + local.tm_sec) *
                                        100 +
                                    hundredths);
}

}  // namespace velmo
