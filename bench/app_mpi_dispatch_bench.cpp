// Rank 0's share of an MPI research, per node: planning the batches,
// writing them as messages, reading the outcomes back and committing them
// in the odometer's order. The nodes themselves cost nothing here (their
// criteria are a formula of the parameters), so the figure is what rank 0
// spends on a node however long its run takes elsewhere.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>

#include "app/mpi_wire.h"
#include "bench/grid_study_model.h"
#include "model/compiler.h"
#include "model/core/memory_budget.h"
#include "research/research_host.h"
#include "research/research_round.h"

namespace velmo {
namespace {

constexpr const char* kModel = bench::kGridStudyModel;

// The other ranks as rank 0 sees them: a message out, a message back.
class InstantRanks : public NodeBatches, public NodeRunner {
 public:
  explicit InstantRanks(int size) : size_(size) {}
  int batchSize() const override { return size_; }
  void start(const ResearchRecord& record, const std::vector<ResearchState::PlannedNode>& plan) override {
    WireBatch batch;
    decodeBatch(encodeBatch(record, plan, 0, plan.size()), batch);
    std::vector<NodeOutcome> outcomes;
    for (const ResearchState::PlannedNode& node : batchNodes(batch)) {
      NodeOutcome o;
      o.modelStatus = 3;
      o.criteria = {0.0f, node.current[1] * node.current[2], node.current[1] - node.current[2]};
      outcomes.push_back(std::move(o));
    }
    answers_.push_back(encodeOutcomes(outcomes));
  }
  std::vector<NodeOutcome> finish() override {
    std::vector<NodeOutcome> outcomes;
    decodeOutcomes(answers_.front(), outcomes);
    answers_.pop_front();
    return outcomes;
  }
  NodeRunner& single() override { return *this; }
  NodeOutcome runNode(const ResearchRecord& record) override {
    start(record, {ResearchState::PlannedNode{}});
    return finish().front();
  }

 private:
  int size_;
  std::deque<WireBytes> answers_;
};

void BM_RankZeroCostPerNode(benchmark::State& bench) {
  const auto dir = std::filesystem::temp_directory_path() / ("velmo-bench-mpi-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const std::string model = (dir / "GRID.MOD").string();
  std::ofstream(model) << kModel;
  long nodes = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    MemoryBudget budget(std::int64_t{1} << 28);
    ResearchHost host(nullptr, dir.string());
    ModelContext context(&budget, &host);
    CreateModelRoot(context, model);
    context.ResearchPass = 0;
    CompileModel(context, 0);
    ReleaseModelRoot(context);
    ResearchState& state = *host.research();
    state.record().Status = rsWaiting;
    state.RestartSweeps();
    InstantRanks ranks(static_cast<int>(bench.range(0)));
    bench.ResumeTiming();
    RunResearchRound(state, ranks);
    nodes += state.StoredNodes;
  }
  bench.SetItemsProcessed(nodes);
  std::filesystem::remove_all(dir);
}
// Batches of 16 nodes a thread: 7 ranks of one thread, 7 ranks of 8.
BENCHMARK(BM_RankZeroCostPerNode)->Arg(112)->Arg(896)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
