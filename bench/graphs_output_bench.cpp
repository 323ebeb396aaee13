// What recording a run's output costs: 16 curves in every step of a model,
// paired in every iteration with the same model recording nothing, so that
// the difference is the recording. Printed per row (one record of 16
// values) and per value. (Writing the graph file and the table of such a
// run: bench_graphs_file.)

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>

#include "engine/model_run.h"
#include "tests/support/headless_model.h"

namespace velmo {
namespace {

constexpr long kSteps = 100000;

double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// 16 signals of a time loop of 10^5 steps, recorded in every step or never.
std::string sixteenSignals(bool recorded) {
  std::string text = "t FOR (0, 99.999, 0.001);\n";
  std::string names;
  for (int i = 1; i <= 16; ++i) {
    const std::string name = "s" + std::to_string(i);
    text += name + " U(" + std::to_string(i) + ") (t);\n";
    names += (i > 1 ? ", " : "") + name;
  }
  return text + "OUTPUT " + names + "; StepOut " + (recorded ? "0.001" : "0") + ";\nnext\n";
}

double runSeconds(const std::string& text, long expectedSamples) {
  test::HeadlessModel m;
  if (!m.compile(text)) return -1;
  const double start = threadSeconds();
  RunModel(m.context, m.withGraphs());
  const double seconds = threadSeconds() - start;
  if (m.status() != kModelRunning || m.graph().sampleCount() != expectedSamples) return -1;
  return seconds;
}

void BM_RecordSixteenCurvesEveryStep(benchmark::State& state) {
  const std::string recording = sixteenSignals(true);
  const std::string silent = sixteenSignals(false);
  double best = 1e300;
  double bestSilent = 1e300;
  for (auto _ : state) {
    const double with = runSeconds(recording, kSteps);
    const double without = runSeconds(silent, 0);
    if (with < 0 || without < 0) {
      state.SkipWithError("the model did not record as expected");
      return;
    }
    best = std::min(best, with - without);
    bestSilent = std::min(bestSilent, without);
  }
  state.counters["ns_per_row"] = best * 1e9 / double(kSteps);
  state.counters["ns_per_value"] = best * 1e9 / double(kSteps) / 16;
  state.counters["silent_ns_per_step"] = bestSilent * 1e9 / double(kSteps);
}

BENCHMARK(BM_RecordSixteenCurvesEveryStep)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace velmo
