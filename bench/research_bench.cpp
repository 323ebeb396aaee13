// Research: nodes per second of a small model on a 64 x 64 grid over 1, 2,
// 4, ... threads up to the machine's cores, with the speed-up over one; placing every node of a 100 x 100 triangulation; one
// sweep of the odometer over a 4096 x 4 grid whose nodes are nearly all
// there.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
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

// The research of the study model compiled, and a worker with a model of
// its own for every thread, ready for a round.
class Study {
 public:
  Study(const std::string& model, int threads)
      : host_(nullptr, std::filesystem::path(model).parent_path().string()),
        context_(&budget_, &host_) {
    CreateModelRoot(context_, model);
    context_.ResearchPass = 0;
    CompileModel(context_, 0);
    ReleaseModelRoot(context_);
    for (int w = 0; w < threads; ++w) {
      workers_.push_back(std::make_unique<NodeWorker>(std::int64_t{1} << 28));
      std::string message;
      if (!workers_.back()->prepare(model, "", state(), message)) ok_ = false;
      runners_.push_back(workers_.back().get());
    }
    state().record().Status = rsWaiting;
    state().RestartSweeps();
    // As a batch round without a picture: the triangles when asked for.
    state().TriangulateOnDemand(true);
  }
  bool ok() const { return ok_; }
  ResearchState& state() { return *host_.research(); }
  // Runs the round; the wall time it took.
  double run() {
    const auto start = std::chrono::steady_clock::now();
    RunResearchRound(state(), runners_);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }

 private:
  MemoryBudget budget_{std::int64_t{1} << 28};
  ResearchHost host_;
  ModelContext context_;
  std::vector<std::unique_ptr<NodeWorker>> workers_;
  std::vector<NodeRunner*> runners_;
  bool ok_ = true;
};

// Nodes per second of the rounds on one thread measured so far (every
// repetition of the one-thread case adds its figure): the speed-up of the
// other cases is over their median.
std::vector<double>& oneThreadRates() {
  static std::vector<double> rates;
  return rates;
}

double oneThreadRate(const std::string& model) {
  std::vector<double>& rates = oneThreadRates();
  if (rates.empty()) {
    // The one-thread case did not run first (a filter): measure it here.
    for (int k = 0; k < 3; ++k) {
      Study study(model, 1);
      const double seconds = study.run();
      rates.push_back(double(study.state().StoredNodes) / seconds);
    }
  }
  std::vector<double> sorted = rates;
  std::sort(sorted.begin(), sorted.end());
  return sorted[sorted.size() / 2];
}

// Besides nodes per second: the speed-up over one thread, the CPU time per
// node of the thread that plans and commits (with one thread it also
// computes and places), with more threads that of the placing thread, and
// that of building the triangulation after the round, as a picture would
// ask for it (not timed). Compiling the workers' models before the round
// and releasing them after it are not timed either.
void BM_ResearchNodesPerSecond(benchmark::State& bench) {
  const std::string model = modelFile();
  const int threads = static_cast<int>(bench.range(0));
  long nodes = 0;
  double committing = 0;
  double placing = 0;
  double triangulating = 0;
  double wall = 0;
  std::unique_ptr<Study> study;
  for (auto _ : bench) {
    bench.PauseTiming();
    study.reset();
    study = std::make_unique<Study>(model, threads);
    if (!study->ok()) bench.SkipWithError("no compile");
    bench.ResumeTiming();
    const double start = threadSeconds();
    wall += study->run();
    committing += threadSeconds() - start;
    placing += study->state().placingThreadSeconds();
    nodes += study->state().StoredNodes;
    bench.PauseTiming();
    const double asked = threadSeconds();
    benchmark::DoNotOptimize(study->state().triangles());
    triangulating += threadSeconds() - asked;
    bench.ResumeTiming();
  }
  study.reset();
  const double rate = wall > 0 ? double(nodes) / wall : 0;
  if (threads == 1) oneThreadRates().push_back(rate);
  const double base = oneThreadRate(model);
  bench.SetItemsProcessed(nodes);
  bench.counters["speedup"] = base > 0 ? rate / base : 0;
  bench.counters["main_us_per_node"] = nodes > 0 ? 1e6 * committing / double(nodes) : 0;
  bench.counters["placing_us_per_node"] = nodes > 0 ? 1e6 * placing / double(nodes) : 0;
  bench.counters["triangulating_us_per_node"] = nodes > 0 ? 1e6 * triangulating / double(nodes) : 0;
}

// 1, 2, 4, ... threads up to the machine's cores, and the cores themselves.
void ThreadCounts(benchmark::internal::Benchmark* b) {
  const int cores = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  int n = 1;
  for (; n < cores; n *= 2) b->Arg(n);
  b->Arg(cores);
}
BENCHMARK(BM_ResearchNodesPerSecond)
    ->Apply(ThreadCounts)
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
