// The writer's index forgets every pair at a reset, also the reset at which
// its generation count wraps and the table is cleared for real.

#include "io/compression_dictionary.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace velmo {
namespace {

bool holds(ChildIndex& index, std::uint32_t key) {
  const ChildIndex::Slots slots = index.View();
  return slots.Holds(slots[slots.Find(key)], key);
}

void put(ChildIndex& index, std::uint32_t key, std::uint32_t code) {
  const ChildIndex::Slots slots = index.View();
  slots.Put(slots.Find(key), key, code);
}

TEST(ChildIndex, EveryResetForgetsEveryPairUpToAndPastTheLastGeneration) {
  ChildIndex index(4352);
  const std::uint32_t key = ChildIndex::KeyOf(300, 7);
  const std::uint32_t other = ChildIndex::KeyOf(7, 300 & 0xFF);
  for (std::uint32_t reset = 0; reset < (1u << 24) + 3; ++reset) {
    // Only now and then, for speed; always around the wrap.
    const bool look = reset % 100003 == 0 || reset + 3 >= (1u << 24);
    if (look) {
      ASSERT_FALSE(holds(index, key)) << reset;
      put(index, key, 300 + reset % 1000);
      put(index, other, 301);
      ASSERT_TRUE(holds(index, key)) << reset;
      const ChildIndex::Slots slots = index.View();
      ASSERT_EQ(ChildIndex::CodeIn(slots[slots.Find(key)]), 300 + reset % 1000) << reset;
      ASSERT_EQ(ChildIndex::CodeIn(slots[slots.Find(other)]), 301u) << reset;
    }
    index.Clear();
  }
}

}  // namespace
}  // namespace velmo
