#pragma once
// Rank 0's side of an MPI research: each batch is cut into one piece per
// rank, in proportion to its threads, and sent at once; the outcomes come
// back piece by piece in the order they were sent.

#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "app/mpi_link.h"
#include "app/mpi_wire.h"
#include "research/research_round.h"

namespace velmo {

class MpiNodeBatches : public NodeBatches {
 public:
  // `threads[r]`: the threads of rank r (1 .. size - 1; entry 0 unused).
  explicit MpiNodeBatches(std::vector<int> threads);

  int batchSize() const override;
  void start(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan) override;
  std::vector<NodeOutcome> finish() override;
  NodeRunner& single() override { return single_; }

  // Why the job ended under the round (empty while it goes on).
  const std::string& lostReason() const { return lostReason_; }

 private:
  struct Piece {
    int rank = 0;
    std::size_t count = 0;
    std::unique_ptr<PostedMessage> message;
  };
  struct Batch {
    std::vector<Piece> pieces;
  };
  class SingleRunner : public NodeRunner {
   public:
    explicit SingleRunner(MpiNodeBatches& batches) : batches_(batches) {}
    NodeOutcome runNode(const ResearchRecord& record) override;

   private:
    MpiNodeBatches& batches_;
  };

  void lose(std::string reason);

  std::vector<int> threads_;
  int totalThreads_ = 0;
  std::deque<Batch> batches_;
  SingleRunner single_{*this};
  std::string lostReason_;
};

}  // namespace velmo
