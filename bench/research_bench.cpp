// Research: nodes per second of a small model on a 64 x 64 grid over 1, 2,
// 4, ... threads; placing every node of a 100 x 100 triangulation; one
// sweep of the odometer over a 4096 x 4 grid whose nodes are nearly all
// there.

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>
#include <time.h>
#include <unistd.h>

#include "bench/grid_study_model.h"
#include "model/compiler.h"
#include "model/core/memory_budget.h"
#include "research/node_worker.h"
#include "research/research_host.h"
#include "research/research_round.h"

namespace velmo {
namespace {

constexpr const char* kModel = bench::kGridStudyModel;

std::string modelFile() {
  const auto dir = std::filesystem::temp_directory_path() / ("velmo-bench-research-" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  const auto path = (dir / "GRID.MOD").string();
  std::ofstream(path) << kModel;
  return path;
}

double threadSeconds() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) + 1e-9 * double(t.tv_nsec);
}

// Besides nodes per second, the CPU time per node of the thread that plans,
// commits and places (the part that does not spread over the workers):
// the process CPU time over it bounds the speed-up on an idle machine.
void BM_ResearchNodesPerSecond(benchmark::State& bench) {
  const std::string model = modelFile();
  const int threads = static_cast<int>(bench.range(0));
  long nodes = 0;
  double committing = 0;
  for (auto _ : bench) {
    bench.PauseTiming();
    MemoryBudget budget(std::int64_t{1} << 28);
    ResearchHost host(nullptr, std::filesystem::path(model).parent_path().string());
    ModelContext context(&budget, &host);
    CreateModelRoot(context, model);
    context.ResearchPass = 0;
    CompileModel(context, 0);
    ReleaseModelRoot(context);
    ResearchState& state = *host.research();
    std::vector<std::unique_ptr<NodeWorker>> workers;
    std::vector<NodeRunner*> runners;
    for (int w = 0; w < threads; ++w) {
      workers.push_back(std::make_unique<NodeWorker>(std::int64_t{1} << 28));
      std::string message;
      if (!workers.back()->prepare(model, "", state, message)) bench.SkipWithError("no compile");
      runners.push_back(workers.back().get());
    }
    state.record().Status = rsWaiting;
    state.RestartSweeps();
    bench.ResumeTiming();
    const double start = threadSeconds();
    RunResearchRound(state, runners);
    committing += threadSeconds() - start;
    nodes += state.StoredNodes;
  }
  bench.SetItemsProcessed(nodes);
  bench.counters["main_us_per_node"] = nodes > 0 ? 1e6 * committing / double(nodes) : 0;
}
BENCHMARK(BM_ResearchNodesPerSecond)
    ->RangeMultiplier(2)
    ->Range(1, 16)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

void BM_PlaceTriangulation100x100(benchmark::State& bench) {
  for (auto _ : bench) {
    ResearchState state("BENCH.RSH");
    ResearchRecord& r = state.record();
    r.ParamCount = 2;
    r.CriterionCount = 1;
    for (int i = 1; i <= 2; ++i) {
      r.RangeMin[std::size_t(i)] = 0;
      r.RangeMax[std::size_t(i)] = 99;
      r.Step[std::size_t(i)] = 1;
      r.NodeCount[std::size_t(i)] = 100;
    }
    r.AxisX = 2;
    r.AxisY = 1;
    for (int i = 0; i < 100; ++i) {
      for (int j = 0; j < 100; ++j) {
        r.Current[1] = float(i);
        r.Current[2] = float(j);
        state.PlaceNode(state.AddNode());
      }
    }
    benchmark::DoNotOptimize(state.triangles());
  }
  bench.SetItemsProcessed(bench.iterations() * 10000);
}
BENCHMARK(BM_PlaceTriangulation100x100)->Unit(benchmark::kMillisecond);

void BM_Sweep4096x4MostNodesPresent(benchmark::State& bench) {
  ResearchState state("BENCH.RSH");
  ResearchRecord& r = state.record();
  r.ParamCount = 2;
  r.CriterionCount = 1;
  const int counts[] = {4096, 4};
  for (int i = 1; i <= 2; ++i) {
    r.RangeMin[std::size_t(i)] = 0;
    r.Step[std::size_t(i)] = 0.5f;
    r.NodeCount[std::size_t(i)] = std::int16_t(counts[i - 1]);
    r.RangeMax[std::size_t(i)] = state.GridValue(i, counts[i - 1]);
    r.NodeIndex[std::size_t(i)] = 1;
    r.Current[std::size_t(i)] = 0;
  }
  r.AxisX = 2;
  r.AxisY = 1;
  // Every node but the very last one is there, in NewNodes (not placed).
  for (int a = 1; a <= 4096; ++a) {
    for (int b = 1; b <= 4; ++b) {
      if (a == 4096 && b == 4) continue;
      r.Current[1] = state.GridValue(1, a);
      r.Current[2] = state.GridValue(2, b);
      state.AddNode();
    }
  }
  for (auto _ : bench) {
    r.NodeIndex[1] = r.NodeIndex[2] = 1;
    r.Current[1] = r.Current[2] = 0;
    state.RestartSweeps();
    benchmark::DoNotOptimize(state.FindWork());
  }
  bench.SetItemsProcessed(bench.iterations() * 4096 * 4);
}
BENCHMARK(BM_Sweep4096x4MostNodesPresent)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
