#include "research/research_round.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace velmo {

namespace {

// Enough nodes per batch that the threads rarely wait for each other.
constexpr int kNodesPerWorker = 16;

// One planned batch, the research as it stood when planned, and the
// outcomes of its runs.
struct Batch {
  ResearchRecord record;
  std::vector<ResearchState::PlannedNode> plan;
  std::vector<NodeOutcome> outcomes;
};

// The workers' threads, started once for the round: each takes the next
// node of the batch under way until none is left, then waits for the next
// batch. One batch runs at a time, so the batch before it can be committed
// meanwhile.
class WorkerPool {
 public:
  explicit WorkerPool(const std::vector<NodeRunner*>& workers) {
    for (NodeRunner* runner : workers) threads_.emplace_back(&WorkerPool::work, this, runner);
  }
  ~WorkerPool() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    started_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Hands `batch` to the threads; it must stay in place until finish().
  void start(Batch& batch) {
    batch.outcomes.assign(batch.plan.size(), NodeOutcome{});
    {
      std::lock_guard lock(mutex_);
      batch_ = &batch;
      next_ = 0;
      busy_ = threads_.size();
      ++generation_;
    }
    started_.notify_all();
  }
  // Whether the batch under way is computed.
  bool done() {
    std::lock_guard lock(mutex_);
    return busy_ == 0;
  }
  // Waits until every node of the batch under way is computed.
  void finish() {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    batch_ = nullptr;
  }

 private:
  void work(NodeRunner* runner) {
    // Each thread reads the research only through its own copy.
    auto record = std::make_unique<ResearchRecord>();
    std::uint64_t seen = 0;
    for (;;) {
      Batch* batch = nullptr;
      {
        std::unique_lock lock(mutex_);
        started_.wait(lock, [&] { return closing_ || generation_ != seen; });
        if (closing_) return;
        seen = generation_;
        batch = batch_;
      }
      *record = batch->record;
      for (std::size_t k = next_++; k < batch->plan.size(); k = next_++) {
        for (int i = 1; i <= record->ParamCount; ++i) {
          record->Current[static_cast<std::size_t>(i)] = batch->plan[k].current[static_cast<std::size_t>(i)];
        }
        batch->outcomes[k] = runner->runNode(*record);
      }
      std::lock_guard lock(mutex_);
      if (--busy_ == 0) finished_.notify_one();
    }
  }

  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  Batch* batch_ = nullptr;
  std::atomic<std::size_t> next_{0};
  std::size_t busy_ = 0;
  std::uint64_t generation_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

// Commits a finished batch in its order; false when the round stopped.
bool commit(ResearchState& state, const Batch& batch) {
  // The batch's own nodes must not stand in their own way; the later plan
  // holds none of them.
  state.DropOldestPlan();
  for (std::size_t k = 0; k < batch.plan.size(); ++k) {
    if (!state.CommitPlanned(batch.plan[k], batch.outcomes[k])) return false;
  }
  return true;
}

// Batches one after another while the plans go on; each is computed
// while the one before it is committed. The committed nodes are placed in
// the order of their commits whenever the threads are still busy, so that
// placing never keeps them waiting; what is left is placed at the end.
void runBatches(ResearchState& state, WorkerPool& pool, int size, const RoundProgress& progress,
                const std::atomic<bool>* stop, NodeRunner& stepRunner) {
  auto current = std::make_unique<Batch>();
  current->record = state.record();
  current->plan = state.PlanNodes(size);
  if (current->plan.empty()) {
    // One step at a time: a zone, or the end of the round.
    state.EndPlanning();
    state.ResearchStep(stepRunner);
    return;
  }
  state.DeferPlacing(true);
  pool.start(*current);
  auto next = std::make_unique<Batch>();
  for (;;) {
    next->record = state.record();
    next->plan = state.PlanNodes(size);
    while (!pool.done() && state.PlaceNextDeferredNode()) {
    }
    pool.finish();
    if (!next->plan.empty()) pool.start(*next);
    const bool goOn = commit(state, *current);
    if (progress) progress(state);
    if (!goOn || next->plan.empty() || (stop && *stop)) break;
    std::swap(current, next);
  }
  // A batch still under way is left uncommitted, as its plan is forgotten.
  pool.finish();
  state.EndPlanning();
  state.DeferPlacing(false);
}

}  // namespace

void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress, const std::atomic<bool>* stop) {
  if (workers.empty()) return;
  std::unique_ptr<WorkerPool> pool;
  const int size = static_cast<int>(workers.size()) * kNodesPerWorker;
  while (state.record().Status == rsWaiting) {
    if (stop && *stop) {
      state.record().Status = rsPaused;
      break;
    }
    if (workers.size() > 1) {
      if (!pool) pool = std::make_unique<WorkerPool>(workers);
      runBatches(state, *pool, size, progress, stop, *workers.front());
    } else {
      state.ResearchStep(*workers.front());
      if (progress) progress(state);
    }
  }
}

}  // namespace velmo
