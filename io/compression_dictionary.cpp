#include "io/compression_dictionary.h"

#include <cstring>

namespace velmo {

// Every byte 0xFF makes every slot -1.
void ChildIndex::Clear() { std::memset(slots_.get(), 0xFF, kSlots * sizeof(std::int16_t)); }

std::int16_t ChildIndex::Find(const std::vector<DictionaryEntry>& dictionary, std::int16_t prefix,
                              std::uint8_t ch) const {
  for (std::uint32_t s = slotOf(prefix, ch); slots_[s] != -1; s = (s + 1) & (kSlots - 1)) {
    const DictionaryEntry& e = dictionary[static_cast<std::size_t>(slots_[s])];
    if (e.Prefix == prefix && e.Char == ch) return slots_[s];
  }
  return -1;
}

void ChildIndex::Insert(std::int16_t prefix, std::uint8_t ch, std::int16_t code) {
  std::uint32_t s = slotOf(prefix, ch);
  while (slots_[s] != -1) s = (s + 1) & (kSlots - 1);
  slots_[s] = code;
}

}  // namespace velmo
