// The messages of an MPI research as bytes: what one rank writes the other
// reads back unchanged, and a message cut short or announcing more than it
// holds is refused.

#include <gtest/gtest.h>

#include <cmath>

#include "app/mpi_wire.h"

namespace velmo {
namespace {

// Sends each kind of message through its encoder and decoder and checks the fields that must
// survive. Batches carry planned nodes and axis choices, outcomes carry a node's results, and the
// ready message tells whether a rank can compute.
TEST(MpiWireTest, BatchesOutcomesAndAnswersComeBackAsSent) {
  ResearchRecord record;
  record.ParamCount = 2;
  record.AxisX = 1;
  record.AxisY = 3;
  std::vector<ResearchState::PlannedNode> plan(4);
  for (std::size_t k = 0; k < plan.size(); ++k) {
    plan[k].current[1] = 0.5f * float(k);
    plan[k].current[2] = -1.25f - float(k);
  }
  WireBatch batch;
  // The last two arguments are the first node and the count. Starting at 1 rather than 0 shows
  // that the offset into the plan is honoured.
  ASSERT_TRUE(decodeBatch(encodeBatch(record, plan, 1, 2), batch));  // nodes 1 and 2
  ASSERT_EQ(batch.nodeCount(), 2);
  const auto nodes = batchNodes(batch);
  // Received nodes count from 0 again: nodes[0] is plan[1] with 0.5 * 1 = 0.5, nodes[1] is plan[2]
  // with -1.25 - 2 = -3.25.
  EXPECT_EQ(nodes[0].current[1], 0.5f);
  EXPECT_EQ(nodes[1].current[2], -3.25f);
  ResearchRecord own;
  applyBatchAxes(batch, own);
  EXPECT_EQ(own.AxisX, 1);
  EXPECT_EQ(own.AxisY, 3);

  std::vector<NodeOutcome> outcomes(3);
  outcomes[0].modelStatus = 3;
  outcomes[0].criteria = {0.0f, 1.5f, -0.0f};
  outcomes[1].modelStatus = 1;
  // Bytes above 0x7F must pass through as they are, with no text conversion on the way.
  outcomes[1].message = "?VODuzid-F-\x8e\xe8\xa8\xa1\xaa\xa0";
  outcomes[2].missingCriterion = 2;
  std::vector<NodeOutcome> back;
  ASSERT_TRUE(decodeOutcomes(encodeOutcomes(outcomes), back));
  ASSERT_EQ(back.size(), 3u);
  EXPECT_EQ(back[0].modelStatus, 3);
  // This comparison alone would miss a lost sign, since -0.0f == 0.0f holds; hence the signbit
  // check after it.
  EXPECT_EQ(back[0].criteria, outcomes[0].criteria);
  EXPECT_TRUE(std::signbit(back[0].criteria[2]));  // the bits, not just the value
  EXPECT_EQ(back[1].message, outcomes[1].message);
  EXPECT_EQ(back[2].missingCriterion, 2);

  // Both decodes share `read`, so the second must overwrite the true left by the first.
  WireReady ready{true, 8, ""}, failed{false, 2, "M.MOD:3:1: message"}, read;
  ASSERT_TRUE(decodeReady(encodeReady(ready), read));
  EXPECT_TRUE(read.ready);
  EXPECT_EQ(read.threads, 8);
  ASSERT_TRUE(decodeReady(encodeReady(failed), read));
  EXPECT_FALSE(read.ready);
  EXPECT_EQ(read.message, failed.message);
}

TEST(MpiWireTest, BrokenMessagesAreRefused) {
  ResearchRecord record;
  record.ParamCount = 2;
  std::vector<ResearchState::PlannedNode> plan(3);
  const WireBytes batch = encodeBatch(record, plan, 0, 3);
  std::vector<NodeOutcome> outcomes(2);
  outcomes[0].criteria = {0.0f, 1.0f};
  const WireBytes sent = encodeOutcomes(outcomes);
  WireBatch b;
  std::vector<NodeOutcome> o;
  // Tries each proper prefix, the empty one included; the full length is left out because that
  // message is valid.
  for (std::size_t cut = 0; cut < batch.size(); ++cut) {
    EXPECT_FALSE(decodeBatch(WireBytes(batch.begin(), batch.begin() + long(cut)), b)) << cut;
  }
  for (std::size_t cut = 0; cut < sent.size(); ++cut) {
    EXPECT_FALSE(decodeOutcomes(WireBytes(sent.begin(), sent.begin() + long(cut)), o)) << cut;
  }
  WireBytes tooMany = sent;
  // The count is stored low byte first, so 2 becomes 0x7f000002.
  tooMany[3] = 0x7f;  // the count's top byte: far more outcomes than bytes
  EXPECT_FALSE(decodeOutcomes(tooMany, o));
  WireBytes longer = batch;
  // One byte left over is refused too: a batch must fill its message exactly.
  longer.push_back(0);
  EXPECT_FALSE(decodeBatch(longer, b));
  WireBytes noParams = batch;
  noParams[0] = 0;  // ParamCount 0
  EXPECT_FALSE(decodeBatch(noParams, b));
}

}  // namespace
}  // namespace velmo
