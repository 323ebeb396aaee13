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
// would find. Open addressing; a slot holds, from the top, the generation
// it was entered in, the pair (plus one) and the code, so one load decides
// a probe. A reset starts a new generation, which leaves every slot of the
// ones before empty without touching the table; only when the generation
// count wraps is the table cleared.
class ChildIndex {
 public:
  // For a dictionary of up to `capacity` entries: at least eight times as
  // many slots, a power of two, so that few lookups go past their first
  // slot (a slot's number comes from the top bits of a 32-bit hash). For
  // the graph files' 4352 entries that is 512 KB, which still stays in the
  // processor's second-level cache; fewer slots cost more in collisions
  // than they gain in cache.
  explicit ChildIndex(int capacity);
  void Clear();
  int capacity() const { return capacity_; }

  static std::uint32_t KeyOf(std::uint32_t prefix, std::uint32_t ch) { return (prefix << 8) | ch; }
  static std::uint32_t CodeIn(std::uint64_t slot) { return static_cast<std::uint32_t>(slot & 0xFFFF); }

  // The slots as the writer's loop holds them: a copy of the table's
  // address, shape and generation, which byte stores elsewhere cannot be
  // taken to change. A reset makes the view stale: take it again.
  class Slots {
   public:
    // The slot holding `key`, or the empty slot where it belongs.
    std::uint32_t Find(std::uint32_t key) const {
      const std::uint64_t tag = Tag(key);
      std::uint32_t s = (key * 2654435761u) >> shift_;
      for (;;) {
        const std::uint64_t v = slots_[s];
        if ((v >> 16) == tag || (v >> kGenerationShift) != generation_) return s;
        s = (s + 1) & mask_;
      }
    }
    std::uint64_t operator[](std::uint32_t s) const { return slots_[s]; }
    bool Holds(std::uint64_t slot, std::uint32_t key) const { return (slot >> 16) == Tag(key); }
    void Put(std::uint32_t s, std::uint32_t key, std::uint32_t code) const {
      slots_[s] = (Tag(key) << 16) | code;
    }

   private:
    friend class ChildIndex;
    Slots(std::uint64_t* slots, std::uint32_t mask, unsigned shift, std::uint64_t generation)
        : slots_(slots), mask_(mask), shift_(shift), generation_(generation) {}
    std::uint64_t Tag(std::uint32_t key) const {
      return (generation_ << (kGenerationShift - 16)) | (std::uint64_t{key} + 1);
    }
    std::uint64_t* slots_;
    std::uint32_t mask_;
    unsigned shift_;
    std::uint64_t generation_;
  };
  Slots View() { return Slots(slots_.data(), mask_, shift_, generation_); }

 private:
  // The pair (plus one) takes at most 23 bits above the code's 16.
  static constexpr unsigned kGenerationShift = 40;
  static constexpr std::uint64_t kLastGeneration = (std::uint64_t{1} << (64 - kGenerationShift)) - 1;

  int capacity_;
  std::vector<std::uint64_t> slots_;
  std::uint32_t mask_ = 0;
  unsigned shift_ = 0;
  // 0 is the generation of a slot never written.
  std::uint64_t generation_ = 1;
};

}  // namespace velmo
