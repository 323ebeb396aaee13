/*
 * Splits each batch of nodes among the other ranks in proportion to their threads and gathers the
 * outcomes in the order of the plan. start() queues a batch and finish() collects the oldest one,
 * so several may be under way at once. After the first failure lostReason_ is set: nothing more is
 * sent or awaited, and finish() returns only what came before it.
 */
#include "app/mpi_node_batches.h"

#include <cstdio>


namespace velmo {

namespace {

// As on threads: enough nodes a thread that the ranks rarely wait.
constexpr int kNodesPerThread = 16;

}  // namespace

MpiNodeBatches::MpiNodeBatches(std::vector<int> threads) : threads_(std::move(threads)) {
  // Starts at 1, since entry 0 belongs to rank 0.
  for (std::size_t r = 1; r < threads_.size(); ++r) totalThreads_ += threads_[r];
}

int MpiNodeBatches::batchSize() const { return totalThreads_ * kNodesPerThread; }

void MpiNodeBatches::start(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan) {
  Batch batch;
  std::size_t first = 0;
  int threadsLeft = totalThreads_;
  for (std::size_t r = 1; r < threads_.size() && first < plan.size(); ++r) {
    // The rank's share of what is left, rounded up.
    const std::size_t left = plan.size() - first;
    const auto share = static_cast<std::size_t>(threads_[r]);
    // With 10 nodes and ranks of 4 and 8 threads, the first gets (10*4 + 11) / 12 = 4 and the
    // second (6*8 + 7) / 8 = 6. The last rank's share equals the threads left, so it takes all
    // that remains.
    const std::size_t count = (left * share + static_cast<std::size_t>(threadsLeft) - 1) /
                              static_cast<std::size_t>(threadsLeft);
    threadsLeft -= threads_[r];
    if (count == 0) continue;
    Piece piece{static_cast<int>(r), count, nullptr};
    // After a loss the piece is queued without a message; finish() stops before it would touch the
    // null pointer.
    if (lostReason_.empty()) {
      piece.message = std::make_unique<PostedMessage>(piece.rank, kTagBatch,
                                                      encodeBatch(record, plan, first, count));
    }
    batch.pieces.push_back(std::move(piece));
    first += count;
  }
  batches_.push_back(std::move(batch));
}

std::vector<NodeOutcome> MpiNodeBatches::finish() {
  std::vector<NodeOutcome> outcomes;
  if (batches_.empty()) return outcomes;
  Batch batch = std::move(batches_.front());
  batches_.pop_front();
  // Waits rank by rank, even if a later one answers first, because the pieces are consecutive
  // parts of the plan.
  for (const Piece& piece : batch.pieces) {
    if (!lostReason_.empty()) break;
    WireBytes bytes;
    std::vector<NodeOutcome> part;
    if (!mpiPoll(piece.rank, kTagOutcomes, bytes)) {
      lose("the job was ended (a rank was lost or the job was stopped)");
    } else if (!decodeOutcomes(bytes, part) || part.size() != piece.count) {
      lose("rank " + std::to_string(piece.rank) + " sent a broken message");
    } else {
      // Received, since the rank answered.
      piece.message->complete();
      outcomes.insert(outcomes.end(), part.begin(), part.end());
    }
  }
  // What is missing comes back interrupted (the round pauses before it).
  return outcomes;
}

void MpiNodeBatches::lose(std::string reason) {
  lostReason_ = std::move(reason);
  std::fprintf(stderr, "velmo: %s; saving the nodes committed so far\n", lostReason_.c_str());
}

// Runs one node as a batch of its own. The queue must be empty beforehand, or finish() would
// return the outcomes of an older batch.
NodeOutcome MpiNodeBatches::SingleRunner::runNode(const ResearchRecord& record) {
  ResearchState::PlannedNode node;
  for (int i = 1; i <= record.ParamCount; ++i) {
    node.current[static_cast<std::size_t>(i)] = record.Current[static_cast<std::size_t>(i)];
  }
  batches_.start(record, {node});
  std::vector<NodeOutcome> outcomes = batches_.finish();
  if (!outcomes.empty()) return outcomes.front();
  NodeOutcome interrupted;
  // The status that ModelRunner also reads as a stopped run, so a lost node does not look
  // finished.
  interrupted.modelStatus = kModelCompiled;
  return interrupted;
}

}  // namespace velmo
