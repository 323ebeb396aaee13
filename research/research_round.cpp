#include "research/research_round.h"

#include <atomic>
#include <memory>
#include <thread>

namespace velmo {

namespace {

// Enough nodes per batch that the threads rarely wait for each other.
constexpr int kNodesPerWorker = 16;

}  // namespace

// The runs of one planned batch on the workers' threads, started on demand
// and joined on demand, so that the batch before it can be committed
// meanwhile.
class ThreadedNodeBatches::RunningBatch {
 public:
  RunningBatch(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan)
      : plan_(plan), record_(record), outcomes_(plan_.size()) {}
  ~RunningBatch() { join(); }
  RunningBatch(const RunningBatch&) = delete;
  RunningBatch& operator=(const RunningBatch&) = delete;

  void launch(const std::vector<NodeRunner*>& workers) {
    const std::size_t threads = std::min(workers.size(), plan_.size());
    for (std::size_t w = 0; w < threads; ++w) threads_.emplace_back(&RunningBatch::work, this, workers[w]);
    launched_ = true;
  }
  bool launched() const { return launched_; }
  void join() {
    for (std::thread& t : threads_) t.join();
    threads_.clear();
  }
  std::vector<NodeOutcome> takeOutcomes() { return std::move(outcomes_); }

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
  bool launched_ = false;
};

ThreadedNodeBatches::ThreadedNodeBatches(std::vector<NodeRunner*> workers) : workers_(std::move(workers)) {}

ThreadedNodeBatches::~ThreadedNodeBatches() = default;

int ThreadedNodeBatches::batchSize() const { return static_cast<int>(workers_.size()) * kNodesPerWorker; }

void ThreadedNodeBatches::start(const ResearchRecord& record,
                                const std::vector<ResearchState::PlannedNode>& plan) {
  batches_.push_back(std::make_unique<RunningBatch>(record, plan));
  if (batches_.size() == 1) batches_.front()->launch(workers_);
}

std::vector<NodeOutcome> ThreadedNodeBatches::finish() {
  if (batches_.empty()) return {};
  std::unique_ptr<RunningBatch> oldest = std::move(batches_.front());
  batches_.pop_front();
  oldest->join();
  // The threads go on with the next batch while this one is committed.
  if (!batches_.empty()) batches_.front()->launch(workers_);
  return oldest->takeOutcomes();
}

namespace {

// Commits a finished batch in its order; false when the round stopped.
bool commit(ResearchState& state, const std::vector<ResearchState::PlannedNode>& plan,
            const std::vector<NodeOutcome>& outcomes) {
  // The batch's own nodes must not stand in their own way; the later plan
  // holds none of them.
  state.DropOldestPlan();
  for (std::size_t k = 0; k < plan.size(); ++k) {
    NodeOutcome lost;
    lost.modelStatus = kModelCompiled;
    if (!state.CommitPlanned(plan[k], k < outcomes.size() ? outcomes[k] : lost)) return false;
  }
  return true;
}

// Batches one after another while the plans go on; each is computed
// while the one before it is committed.
void runBatches(ResearchState& state, NodeBatches& batches, const RoundProgress& progress,
                const std::atomic<bool>* stop) {
  const int size = batches.batchSize();
  std::deque<std::vector<ResearchState::PlannedNode>> started;
  started.push_back(state.PlanNodes(size));
  if (started.front().empty()) {
    // One step at a time: a zone, or the end of the round.
    state.EndPlanning();
    state.ResearchStep(batches.single());
    return;
  }
  batches.start(state.record(), started.front());
  for (;;) {
    std::vector<ResearchState::PlannedNode> following = state.PlanNodes(size);
    const bool more = !following.empty();
    if (more) {
      batches.start(state.record(), following);
      started.push_back(std::move(following));
    }
    const std::vector<NodeOutcome> outcomes = batches.finish();
    const bool goOn = commit(state, started.front(), outcomes);
    started.pop_front();
    if (progress) progress(state);
    if (!goOn || !more || (stop && *stop)) break;
  }
  // A batch started after the round stopped is not committed.
  for (; !started.empty(); started.pop_front()) batches.finish();
  state.EndPlanning();
}

}  // namespace

void RunResearchRound(ResearchState& state, NodeBatches& batches, const RoundProgress& progress,
                      const std::atomic<bool>* stop) {
  while (state.record().Status == rsWaiting) {
    if (stop && *stop) {
      state.record().Status = rsPaused;
      break;
    }
    runBatches(state, batches, progress, stop);
  }
}

void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress, const std::atomic<bool>* stop) {
  if (workers.empty()) return;
  if (workers.size() > 1) {
    ThreadedNodeBatches batches(workers);
    RunResearchRound(state, batches, progress, stop);
    return;
  }
  while (state.record().Status == rsWaiting) {
    if (stop && *stop) {
      state.record().Status = rsPaused;
      break;
    }
    state.ResearchStep(*workers.front());
    if (progress) progress(state);
  }
}

}  // namespace velmo
