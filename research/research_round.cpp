#include "research/research_round.h"

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace velmo {

namespace {

// Enough nodes per batch, and batches started ahead of the one committed,
// that the threads rarely wait for the commits: with 15 threads a batch of
// 8 nodes a thread and 3 batches in flight left them idle for a sixth of
// the round; 16 and 8 keep about half of a 64 x 64 grid under way.
constexpr int kNodesPerWorker = 16;
constexpr std::size_t kBatchesAhead = 8;

}  // namespace

// One started batch: the research as it stood when planned, its plan and
// the outcomes of its runs.
struct ThreadedNodeBatches::Batch {
  ResearchRecord record;
  std::vector<ResearchState::PlannedNode> plan;
  std::vector<NodeOutcome> outcomes;
  std::uint64_t number = 0;  // in the order started, from 1
  // Under the pool's lock: nodes taken by a thread, nodes computed.
  std::size_t taken = 0;
  std::size_t done = 0;
};

// The workers' threads, started once: each takes the next node of the
// oldest batch that has one left, so that a thread goes on with the next
// batch while the others finish the nodes of the one before.
class ThreadedNodeBatches::Pool {
 public:
  Pool() = default;
  // Started after the first batch was handed over, so that each thread
  // goes to work while the next ones are being started.
  void startThreads(const std::vector<NodeRunner*>& workers) {
    for (NodeRunner* runner : workers) threads_.emplace_back(&Pool::work, this, runner);
  }
  ~Pool() {
    {
      std::lock_guard lock(mutex_);
      closing_ = true;
    }
    started_.notify_all();
    for (std::thread& t : threads_) t.join();
  }
  Pool(const Pool&) = delete;
  Pool& operator=(const Pool&) = delete;

  // Hands `batch` to the threads after the batches handed before; it must
  // stay in place until wait() returned for it.
  void launch(Batch& batch) {
    batch.outcomes.assign(batch.plan.size(), NodeOutcome{});
    {
      std::lock_guard lock(mutex_);
      batch.number = ++launched_;
      if (!batch.plan.empty()) queue_.push_back(&batch);
    }
    started_.notify_all();
  }
  // The nodes of the handed batches that no thread has taken are left out:
  // each batch counts them as done.
  void dropUntaken() {
    {
      std::lock_guard lock(mutex_);
      for (Batch* batch : queue_) {
        batch->done += batch->plan.size() - batch->taken;
        batch->taken = batch->plan.size();
      }
      queue_.clear();
    }
    finished_.notify_all();
  }
  // Waits until every node of `batch` is computed.
  void wait(const Batch& batch) {
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&batch] { return batch.done == batch.plan.size(); });
  }

 private:
  void work(NodeRunner* runner) {
    // Each thread reads the research only through its own copy.
    auto record = std::make_unique<ResearchRecord>();
    std::uint64_t copied = 0;  // the batch whose record it holds
    std::unique_lock lock(mutex_);
    for (;;) {
      started_.wait(lock, [this] { return closing_ || !queue_.empty(); });
      if (queue_.empty()) return;
      Batch* batch = queue_.front();
      const std::size_t k = batch->taken++;
      if (batch->taken == batch->plan.size()) queue_.pop_front();
      lock.unlock();
      if (copied != batch->number) {
        *record = batch->record;
        copied = batch->number;
      }
      for (int i = 1; i <= record->ParamCount; ++i) {
        record->Current[static_cast<std::size_t>(i)] = batch->plan[k].current[static_cast<std::size_t>(i)];
      }
      NodeOutcome outcome = runner->runNode(*record);
      batch->outcomes[k] = std::move(outcome);
      lock.lock();
      if (++batch->done == batch->plan.size()) finished_.notify_all();
    }
  }

  std::mutex mutex_;
  std::condition_variable started_;
  std::condition_variable finished_;
  // Batches with nodes no thread has taken yet, the oldest first.
  std::deque<Batch*> queue_;
  std::uint64_t launched_ = 0;
  bool closing_ = false;
  std::vector<std::thread> threads_;
};

ThreadedNodeBatches::ThreadedNodeBatches(std::vector<NodeRunner*> workers) : workers_(std::move(workers)) {}

ThreadedNodeBatches::~ThreadedNodeBatches() {
  for (const auto& batch : batches_) pool_->wait(*batch);
}

int ThreadedNodeBatches::batchSize() const { return static_cast<int>(workers_.size()) * kNodesPerWorker; }

void ThreadedNodeBatches::start(const ResearchRecord& record,
                                const std::vector<ResearchState::PlannedNode>& plan) {
  auto batch = std::make_unique<Batch>();
  batch->record = record;
  batch->plan = plan;
  const bool first = !pool_;
  if (first) pool_ = std::make_unique<Pool>();
  pool_->launch(*batch);
  if (first) pool_->startThreads(workers_);
  batches_.push_back(std::move(batch));
}

void ThreadedNodeBatches::dropPending() {
  if (pool_) pool_->dropUntaken();
}

std::vector<NodeOutcome> ThreadedNodeBatches::finish() {
  if (batches_.empty()) return {};
  pool_->wait(*batches_.front());
  std::unique_ptr<Batch> oldest = std::move(batches_.front());
  batches_.pop_front();
  return std::move(oldest->outcomes);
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

// Batches one after another while the plans go on; the next ones are
// computed while the oldest is committed. The committed nodes are placed in
// the order of their commits on a thread of their own, so that placing
// keeps neither the workers nor the commits waiting; the round ends when
// the last of them is placed.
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
  state.DeferPlacing(true, true);
  batches.start(state.record(), started.front());
  bool more = true;
  for (;;) {
    while (more && started.size() < kBatchesAhead) {
      std::vector<ResearchState::PlannedNode> following = state.PlanNodes(size);
      more = !following.empty();
      if (more) {
        batches.start(state.record(), following);
        started.push_back(std::move(following));
      }
    }
    const std::vector<NodeOutcome> outcomes = batches.finish();
    const bool goOn = commit(state, started.front(), outcomes);
    state.HandOverDeferred();
    started.pop_front();
    if (progress) progress(state);
    if (!goOn || started.empty() || (stop && *stop)) break;
  }
  // A batch started after the round stopped is not committed; of those,
  // only the nodes already under way are waited for.
  if (!started.empty()) batches.dropPending();
  for (; !started.empty(); started.pop_front()) batches.finish();
  state.DeferPlacing(false);
  if (!(stop && *stop)) state.EndPlannedRound();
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
