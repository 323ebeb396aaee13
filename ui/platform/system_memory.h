#pragma once
// The machine's memory still available, in bytes.

#include <cstdint>

namespace velmo {

std::uint64_t systemFreeMemory();
// The machine's whole memory, in bytes (0 when it cannot be told).
std::uint64_t systemTotalMemory();

}  // namespace velmo
