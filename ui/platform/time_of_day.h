#pragma once
// The machine's local time of day in hundredths of a second since midnight.

#include <cstdint>

namespace velmo {

std::uint32_t localTimeOfDay();

}  // namespace velmo
