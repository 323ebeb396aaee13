#pragma once
// The memory budget of a batch run: --memory SIZE, else the environment
// variable VELMO_MEMORY, else the smaller of 1 GiB and half the machine's
// memory. SIZE is a whole number of bytes with an optional K, M or G
// (powers of 1024, either case), from 1M to 1024G.

#include <cstdint>
#include <optional>
#include <string_view>

namespace velmo {

inline constexpr std::int64_t kMinMemorySize = std::int64_t{1} << 20;
inline constexpr std::int64_t kMaxMemorySize = std::int64_t{1} << 40;
inline constexpr const char* kMemoryVariable = "VELMO_MEMORY";

// Nothing when the text is not a size in range.
std::optional<std::int64_t> parseMemorySize(std::string_view text);

// The default for a machine of `totalBytes` (0: unknown, which gives 1 GiB).
std::int64_t defaultBatchMemory(std::uint64_t totalBytes);

}  // namespace velmo
