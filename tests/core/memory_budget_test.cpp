/*
 * Checks the byte accounting of a budget that grants or refuses requests whole. A single thread
 * walks it through grants, refusals and returns, then through a capacity cut below current use.
 * Finally four threads compete for too few bytes.
 */
#include "model/core/memory_budget.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace velmo {
namespace {

TEST(MemoryBudgetTest, TakeGiveAndRefuse) {
  MemoryBudget budget(1000);
  EXPECT_EQ(budget.freeBytes(), 1000);
  EXPECT_TRUE(budget.take(600));
  EXPECT_EQ(budget.used(), 600);
  EXPECT_EQ(budget.freeBytes(), 400);
  EXPECT_FALSE(budget.take(401));  // refused: nothing taken
  EXPECT_EQ(budget.used(), 600);
  EXPECT_TRUE(budget.take(400));   // exactly what is left
  EXPECT_EQ(budget.freeBytes(), 0);
  EXPECT_FALSE(budget.take(1));
  budget.give(600);
  EXPECT_EQ(budget.used(), 400);
  EXPECT_EQ(budget.freeBytes(), 600);
  EXPECT_FALSE(budget.take(-5));
  EXPECT_EQ(budget.used(), 400);
}

TEST(MemoryBudgetTest, DefaultIsGenerousAndCapacityCanChange) {
  MemoryBudget budget;
  EXPECT_EQ(budget.freeBytes(), MemoryBudget::kDefaultCapacity);
  EXPECT_TRUE(budget.take(1 << 20));
  budget.setCapacity(1 << 19);  // below what is in use
  // Free space stops at zero instead of going negative: 524288 - 1048576 would be -524288.
  EXPECT_EQ(budget.freeBytes(), 0);
  EXPECT_FALSE(budget.take(1));
  budget.give(1 << 20);
  EXPECT_EQ(budget.freeBytes(), 1 << 19);
}

TEST(MemoryBudgetTest, ConcurrentTakersNeverOverdraw) {
  constexpr int kThreads = 4;
  constexpr int kTries = 10000;
  // Room for 20000 grants of 8 bytes, 160000 in all, against 40000 tries, so exactly half must
  // succeed.
  MemoryBudget budget(kThreads * kTries / 2 * 8);
  std::vector<int> granted(kThreads, 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      // Each thread counts in its own slot, so the tally needs no lock.
      for (int i = 0; i < kTries; ++i)
        if (budget.take(8)) ++granted[t];
    });
  for (auto& th : threads) th.join();
  int total = 0;
  for (int g : granted) total += g;
  EXPECT_EQ(total, kThreads * kTries / 2);
  EXPECT_EQ(budget.freeBytes(), 0);
  EXPECT_EQ(budget.used(), budget.capacity());
}

}  // namespace
}  // namespace velmo
