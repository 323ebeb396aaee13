// The dictionary codec on byte spans: any bytes decode to the bytes asked
// for or to a clean refusal, and any bytes encoded decode to themselves.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>

#include "io/dictionary_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  // The first two bytes choose the capacity and how much to ask for.
  const auto capacity = static_cast<std::int16_t>(1280 + (data[0] * 28));  // 1280 .. 8420
  const std::size_t request = std::size_t{data[1]} * 64;
  const std::span<const std::uint8_t> bytes(data + 2, size - 2);

  if (const auto decoded = velmo::DecodeUnit(bytes, request, capacity)) {
    if (decoded->size() != request) std::abort();
  }
  const auto unit = velmo::EncodeUnit(bytes, capacity);
  const auto back = velmo::DecodeUnit(unit, bytes.size(), capacity);
  if (!back || (!bytes.empty() && std::memcmp(back->data(), bytes.data(), bytes.size()) != 0)) {
    std::abort();
  }
  return 0;
}
