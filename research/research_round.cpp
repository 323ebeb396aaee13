#include "research/research_round.h"

#include <atomic>
#include <memory>
#include <thread>

namespace velmo {

namespace {

// Enough nodes per batch that the threads rarely wait for each other.
constexpr int kNodesPerWorker = 16;

// The runs of one planned batch on the workers' threads, started at once
// and joined on demand, so that the batch before it can be committed
// meanwhile.
class RunningBatch {
 public:
  RunningBatch(const ResearchState& state, std::vector<ResearchState::PlannedNode> plan,
               const std::vector<NodeRunner*>& workers)
      : plan_(std::move(plan)), record_(state.record()), outcomes_(plan_.size()) {
    const std::size_t threads = std::min(workers.size(), plan_.size());
    for (std::size_t w = 0; w < threads; ++w) threads_.emplace_back(&RunningBatch::work, this, workers[w]);
  }
  ~RunningBatch() { join(); }
  RunningBatch(const RunningBatch&) = delete;
  RunningBatch& operator=(const RunningBatch&) = delete;

  void join() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  const std::vector<ResearchState::PlannedNode>& plan() const { return plan_; }
  const std::vector<NodeOutcome>& outcomes() const { return outcomes_; }

 private:
  void work(NodeRunner* runner) {
    // Each thread reads the research only through its own copy.
    ResearchRecord record = record_;
    for (std::size_t k = next_++; k < plan_.size(); k = next_++) {
      for (int i = 1; i <= record.ParamCount; ++i) {
        record.Current[static_cast<std::size_t>(i)] = plan_[k].current[static_cast<std::size_t>(i)];
      }
      outcomes_[k] = runner->runNode(record);
    }
  }

  std::vector<ResearchState::PlannedNode> plan_;
  const ResearchRecord record_;
  std::vector<NodeOutcome> outcomes_;
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> threads_;
};

// Commits a finished batch in its order; false when the round stopped.
bool commit(ResearchState& state, const RunningBatch& batch) {
  // The batch's own nodes must not stand in their own way; the later plan
  // holds none of them.
  state.DropOldestPlan();
  for (std::size_t k = 0; k < batch.plan().size(); ++k) {
    if (!state.CommitPlanned(batch.plan()[k], batch.outcomes()[k])) return false;
  }
  return true;
}

// Batches one after another while the plans go on; each is computed
// while the one before it is committed.
void runBatches(ResearchState& state, const std::vector<NodeRunner*>& workers,
                const RoundProgress& progress, const std::atomic<bool>* stop) {
  const int size = static_cast<int>(workers.size()) * kNodesPerWorker;
  std::vector<ResearchState::PlannedNode> first = state.PlanNodes(size);
  if (first.empty()) {
    // One step at a time: a zone, or the end of the round.
    state.EndPlanning();
    state.ResearchStep(*workers.front());
    return;
  }
  auto current = std::make_unique<RunningBatch>(state, std::move(first), workers);
  for (;;) {
    std::vector<ResearchState::PlannedNode> following = state.PlanNodes(size);
    current->join();
    std::unique_ptr<RunningBatch> next;
    if (!following.empty()) next = std::make_unique<RunningBatch>(state, std::move(following), workers);
    const bool goOn = commit(state, *current);
    if (progress) progress(state);
    if (!goOn || !next || (stop && *stop)) break;
    current = std::move(next);
  }
  state.EndPlanning();
}

}  // namespace

void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress, const std::atomic<bool>* stop) {
  if (workers.empty()) return;
  while (state.record().Status == rsWaiting) {
    if (stop && *stop) {
      state.record().Status = rsPaused;
      break;
    }
    if (workers.size() > 1) {
      runBatches(state, workers, progress, stop);
    } else {
      state.ResearchStep(*workers.front());
      if (progress) progress(state);
    }
  }
}

}  // namespace velmo
