#pragma once
// A research round run to its end without a window: the idle steps one
// after another, with the runs of the nodes spread over several workers.
// The nodes are committed in the order the steps would compute them, so
// the outcome is the same for any number of workers.

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "research/node_run.h"
#include "research/research_state.h"

namespace velmo {

// Called after every committed batch of nodes.
using RoundProgress = std::function<void(const ResearchState&)>;

// Whatever computes planned batches of nodes: threads of this process, or
// other processes. Batches are finished in the order they were started;
// more may be started while the first still runs.
class NodeBatches {
 public:
  virtual ~NodeBatches() = default;
  // How many nodes a batch should hold to keep every worker busy.
  virtual int batchSize() const = 0;
  // Starts computing `plan` with the research `record` (its Current is
  // replaced node by node).
  virtual void start(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan) = 0;
  // The outcomes of the oldest batch started, one per planned node. A node
  // that could not be computed comes back interrupted (ModelStatus 2), and
  // so does every node after it: the round then pauses before it.
  virtual std::vector<NodeOutcome> finish() = 0;
  // The runner of the steps that go one node at a time.
  virtual NodeRunner& single() = 0;
  // The started batches will not be committed: nodes no worker has begun
  // need not be computed. Their outcomes are left empty; finish() still
  // returns every batch.
  virtual void dropPending() {}
};

// NodeBatches on threads of this process, one per worker, each computing
// on a model of its own; the threads start once and take batch after batch.
class ThreadedNodeBatches : public NodeBatches {
 public:
  explicit ThreadedNodeBatches(std::vector<NodeRunner*> workers);
  ~ThreadedNodeBatches() override;

  int batchSize() const override;
  void start(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan) override;
  std::vector<NodeOutcome> finish() override;
  NodeRunner& single() override { return *workers_.front(); }
  void dropPending() override;

 private:
  struct Batch;
  class Pool;
  std::vector<NodeRunner*> workers_;
  // The batches started and not finished, the oldest first.
  std::deque<std::unique_ptr<Batch>> batches_;
  // The threads, started with the first batch and kept for the next ones.
  std::unique_ptr<Pool> pool_;
};

// Steps `state` while its Status is 3 (waiting). `workers` (at least one)
// each compute on a model of their own; with more than one they run on
// threads of their own. When `stop` (may be null; a signal handler may set
// it) becomes true, the nodes under way are finished and committed and the
// round pauses (Status 2), so its computed nodes can be saved.
void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress = {},
                      const std::atomic<bool>* stop = nullptr);

// The same with the nodes computed by `batches`.
void RunResearchRound(ResearchState& state, NodeBatches& batches, const RoundProgress& progress = {},
                      const std::atomic<bool>* stop = nullptr);

}  // namespace velmo
