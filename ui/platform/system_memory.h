#pragma once
// The machine's memory still available, in bytes.

#include <cstdint>

namespace velmo {

std::uint64_t systemFreeMemory();

}  // namespace velmo
