#include "research/research_round.h"

#include <atomic>
#include <thread>

namespace velmo {

namespace {

// Enough nodes per batch that the threads rarely wait for each other.
constexpr int kNodesPerWorker = 16;

void runPlanned(const ResearchState& state, const std::vector<ResearchState::PlannedNode>& plan,
                const std::vector<NodeRunner*>& workers, std::vector<NodeOutcome>& outcomes) {
  outcomes.assign(plan.size(), NodeOutcome{});
  std::atomic<std::size_t> next{0};
  auto work = [&](NodeRunner* runner) {
    ResearchRecord record = state.record();
    for (std::size_t k = next++; k < plan.size(); k = next++) {
      for (int i = 1; i <= record.ParamCount; ++i) {
        record.Current[static_cast<std::size_t>(i)] = plan[k].current[static_cast<std::size_t>(i)];
      }
      outcomes[k] = runner->runNode(record);
    }
  };
  const std::size_t threads = std::min(workers.size(), plan.size());
  if (threads <= 1) {
    work(workers.front());
    return;
  }
  std::vector<std::thread> running;
  for (std::size_t w = 1; w < threads; ++w) running.emplace_back(work, workers[w]);
  work(workers.front());
  for (std::thread& t : running) t.join();
}

}  // namespace

void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress) {
  if (workers.empty()) return;
  std::vector<NodeOutcome> outcomes;
  const int batch = static_cast<int>(workers.size()) * kNodesPerWorker;
  while (state.record().Status == rsWaiting) {
    const std::vector<ResearchState::PlannedNode> plan =
        workers.size() > 1 ? state.PlanNodes(batch) : std::vector<ResearchState::PlannedNode>{};
    if (plan.empty()) {
      // One step at a time: a single worker, a zone, or the end of the round.
      state.ResearchStep(*workers.front());
    } else {
      runPlanned(state, plan, workers, outcomes);
      for (std::size_t k = 0; k < plan.size(); ++k) {
        if (!state.CommitPlanned(plan[k], outcomes[k])) break;
      }
    }
    if (progress) progress(state);
  }
}

}  // namespace velmo
