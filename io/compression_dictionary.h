#pragma once
// The dictionary of the compressed stream: its entries and the writer's
// index of them.

#include <cstdint>
#include <memory>
#include <vector>

namespace velmo {

// One entry of the compression dictionary: the string of its prefix code
// followed by one byte. ChainLink threads, for a prefix, its most recent
// child and, for a child, its next sibling.
struct DictionaryEntry {
  std::int16_t Prefix = -1;
  std::int16_t ChainLink = -1;
  std::uint8_t Char = 0;
};

// Finds the entry for (prefix code, byte) in constant time. Each pair enters
// the dictionary at most once between two resets, so this finds exactly the
// entry that a walk of the ChainLink thread from the prefix finds; that walk
// grows with the prefix's subtree, which for repetitive data is most of the
// dictionary. The slots hold codes only: the dictionary itself tells whether
// a slot's entry is the pair asked for.
class ChildIndex {
 public:
  ChildIndex() : slots_(new std::int16_t[kSlots]) { Clear(); }
  void Clear();
  // Looked up for every byte written: kept here so that it is inlined.
  std::int16_t Find(const std::vector<DictionaryEntry>& dictionary, std::int16_t prefix,
                    std::uint8_t ch) const {
    for (std::uint32_t s = slotOf(prefix, ch); slots_[s] != -1; s = (s + 1) & (kSlots - 1)) {
      const DictionaryEntry& e = dictionary[static_cast<std::size_t>(slots_[s])];
      if (e.Prefix == prefix && e.Char == ch) return slots_[s];
    }
    return -1;
  }
  void Insert(std::int16_t prefix, std::uint8_t ch, std::int16_t code) {
    std::uint32_t s = slotOf(prefix, ch);
    while (slots_[s] != -1) s = (s + 1) & (kSlots - 1);
    slots_[s] = code;
  }

 private:
  // At least twice the largest dictionary, a power of two.
  static constexpr std::uint32_t kSlots = 16384;
  static std::uint32_t slotOf(std::int16_t prefix, std::uint8_t ch) {
    const std::uint32_t key = (static_cast<std::uint32_t>(prefix) << 8) | ch;
    return (key * 2654435761u) >> 18;
  }

  std::unique_ptr<std::int16_t[]> slots_;
};

}  // namespace velmo
