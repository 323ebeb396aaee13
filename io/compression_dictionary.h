#pragma once
// The dictionary of the compressed stream: its entries, as the reader keeps
// them, and the writer's index of them.

#include <cstdint>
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

// The writer's dictionary: for every (prefix code, byte) pair entered since
// the last reset, its code. A pair enters at most once between two resets,
// so the code found is the one a walk of the reader's ChainLink threads
// would find. Open addressing; a slot holds the pair (plus one, so that 0
// is an empty slot) above the code's 16 bits, so one load decides a probe.
class ChildIndex {
 public:
  // For a dictionary of up to `capacity` entries: at least twice as many
  // slots, a power of two (a slot's number comes from bits 16 and up of the
  // key's hash, so at most 65536).
  explicit ChildIndex(int capacity);
  void Clear();

  static std::uint32_t KeyOf(std::uint32_t prefix, std::uint32_t ch) { return (prefix << 8) | ch; }
  static bool Holds(std::uint64_t slot, std::uint32_t key) { return (slot >> 16) == std::uint64_t{key} + 1; }
  static std::uint32_t CodeIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot & 0xFFFF); }
  static std::uint64_t Entry(std::uint32_t key, std::uint32_t code) { return ((std::uint64_t{key} + 1) << 16) | code; }

  // The slots as the writer's loop holds them: a copy of the table's
  // address and shape, which byte stores elsewhere cannot be taken to
  // change.
  class Slots {
   public:
    // The slot holding `key`, or the empty slot where it belongs.
    std::uint32_t Find(std::uint32_t key) const {
      const std::uint64_t tag = std::uint64_t{key} + 1;
      std::uint32_t s = ((key * 2654435761u) >> 16) & mask_;
      for (;;) {
        const std::uint64_t v = slots_[s];
        if ((v >> 16) == tag || v == 0) return s;
        s = (s + 1) & mask_;
      }
    }
    std::uint64_t operator[](std::uint32_t s) const { return slots_[s]; }
    void Put(std::uint32_t s, std::uint64_t entry) const { slots_[s] = entry; }

   private:
    friend class ChildIndex;
    Slots(std::uint64_t* slots, std::uint32_t mask) : slots_(slots), mask_(mask) {}
    std::uint64_t* slots_;
    std::uint32_t mask_;
  };
  Slots View() { return Slots(slots_.data(), mask_); }

 private:
  std::vector<std::uint64_t> slots_;
  std::uint32_t mask_ = 0;
};

}  // namespace velmo
