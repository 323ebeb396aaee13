#include "research/research_round.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace velmo {
namespace {

// A node that takes a millisecond and is counted.
class SlowRunner : public NodeRunner {
 public:
  explicit SlowRunner(std::atomic<int>& runs) : runs_(runs) {}
  NodeOutcome runNode(const ResearchRecord&) override {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    ++runs_;
    NodeOutcome done;
    done.modelStatus = kModelRunning;
    return done;
  }

 private:
  std::atomic<int>& runs_;
};

// Two threads computing slow nodes.
class ThreadedNodeBatchesTest : public ::testing::Test {
 protected:
  std::atomic<int> runs{0};
  SlowRunner a{runs}, b{runs};
  ThreadedNodeBatches batches{{&a, &b}};
  const ResearchRecord record{};
};

// Batches that will not be committed are cut short: the threads finish the
// nodes they have begun and take no more, and every batch still comes back
// with an outcome for each of its nodes.
TEST_F(ThreadedNodeBatchesTest, DroppedBatchesWaitOnlyForTheNodesUnderWay) {
  const std::vector<ResearchState::PlannedNode> plan(100);
  for (int k = 0; k < 3; ++k) batches.start(record, plan);
  batches.dropPending();
  // Done by the drop, at least; two more at most were under way then.
  const int atDrop = runs.load();
  for (int k = 0; k < 3; ++k) EXPECT_EQ(batches.finish().size(), plan.size());
  EXPECT_LE(runs.load(), atDrop + 2);
  EXPECT_LT(runs.load(), 300);
}

// Without a drop every node is computed.
TEST_F(ThreadedNodeBatchesTest, EveryNodeOfAFinishedBatchIsComputed) {
  const std::vector<ResearchState::PlannedNode> plan(20);
  batches.start(record, plan);
  batches.start(record, plan);
  const auto first = batches.finish();
  const auto second = batches.finish();
  ASSERT_EQ(first.size(), plan.size());
  ASSERT_EQ(second.size(), plan.size());
  for (const NodeOutcome& o : first) EXPECT_EQ(o.modelStatus, kModelRunning);
  for (const NodeOutcome& o : second) EXPECT_EQ(o.modelStatus, kModelRunning);
  EXPECT_EQ(runs.load(), 40);
}

}  // namespace
}  // namespace velmo
