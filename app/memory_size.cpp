/*
 * Turns the text of a memory size into bytes and works out the default budget; neither gives a
 * value below 1 MiB.
 */
#include "app/memory_size.h"

#include <algorithm>

namespace velmo {

std::optional<std::int64_t> parseMemorySize(std::string_view text) {
  std::int64_t unit = 1;
  if (!text.empty()) {
    switch (text.back()) {
      case 'k': case 'K': unit = std::int64_t{1} << 10; break;
      case 'm': case 'M': unit = std::int64_t{1} << 20; break;
      case 'g': case 'G': unit = std::int64_t{1} << 30; break;
      default: break;
    }
    // A lone "K" is empty after this and is refused by the next check.
    if (unit != 1) text.remove_suffix(1);
  }
  if (text.empty() || text.size() > 13) return std::nullopt;  // past 1024G in any unit
  std::int64_t number = 0;
  for (char c : text) {
    if (c < '0' || c > '9') return std::nullopt;
    number = number * 10 + (c - '0');
  }
  // Dividing the limit instead of multiplying first keeps the product from overflowing: "1025G"
  // fails as 1025 > 1024.
  if (number > kMaxMemorySize / unit) return std::nullopt;
  const std::int64_t bytes = number * unit;
  if (bytes < kMinMemorySize) return std::nullopt;
  return bytes;
}

std::int64_t defaultBatchMemory(std::uint64_t totalBytes) {
  constexpr std::int64_t kOneGiB = std::int64_t{1} << 30;
  if (totalBytes == 0) return kOneGiB;
  const std::uint64_t half = totalBytes / 2;
  // The smaller value is picked unsigned, so the cast sees at most 2^30.
  return std::max(kMinMemorySize, static_cast<std::int64_t>(std::min<std::uint64_t>(half, kOneGiB)));
}

}  // namespace velmo
