// Drawing a graph of 16 curves × 100 000 samples on a 640×480 canvas: a
// full redraw, and the incremental drawing of one new sample while a run
// goes on.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

#include "graphs/graph_draw.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

constexpr int kCurves = 16;
constexpr int kSamples = 100000;
constexpr double kStep = 0.001;

std::vector<float> Sample(int k) {
  std::vector<float> values(kCurves);
  const double t = k * kStep;
  for (int i = 0; i < kCurves; ++i) values[static_cast<std::size_t>(i)] = static_cast<float>((i + 1) * std::sin(t * (i + 1) * 0.05));
  return values;
}

std::unique_ptr<TGraphView> FilledView(MemoryBudget& budget, int samples) {
  auto view = std::make_unique<TGraphView>(budget, kCurves, kOrderTime);
  for (int k = 0; k < samples; ++k) view->AppendSample(k * kStep, Sample(k));
  return view;
}

void FullRedraw(benchmark::State& state) {
  MemoryBudget budget;
  auto view = FilledView(budget, kSamples);
  Canvas canvas(640, 480);
  for (auto _ : state) benchmark::DoNotOptimize(DrawGraph(*view, canvas));
  state.SetItemsProcessed(state.iterations() * kCurves * kSamples);
}
BENCHMARK(FullRedraw)->Unit(benchmark::kMillisecond);

// Samples past the first 100 000 are appended and drawn one at a time, as
// the recorder does, towards a StopOut far enough away that the picture
// is not rebuilt.
void IncrementalSample(benchmark::State& state) {
  MemoryBudget budget;
  auto view = FilledView(budget, kSamples);
  Canvas canvas(640, 480);
  const DrawRequest running{0, static_cast<float>(2 * kSamples * kStep), kIncrementalHeadroom};
  DrawGraphIncremental(*view, canvas, running);
  int k = kSamples;
  std::int64_t rebuilt = 0;
  for (auto _ : state) {
    state.PauseTiming();
    view->AppendSample(k * kStep, Sample(k));
    ++k;
    state.ResumeTiming();
    rebuilt += DrawGraphIncremental(*view, canvas, running) == DrawOutcome::Rebuilt;
  }
  state.counters["rebuilt"] = static_cast<double>(rebuilt);
}
BENCHMARK(IncrementalSample)->Unit(benchmark::kMicrosecond)->Iterations(20000);

}  // namespace
}  // namespace velmo
