// Compiling a model of 50 000 statements and running its one step: the
// compile before the run and what entering the time loop adds to it (the
// loop keeps the body the compile made, instead of compiling it again).

#include <benchmark/benchmark.h>

#include <string>

#include "engine/model_run.h"
#include "tests/support/headless_model.h"

namespace velmo {
namespace {

constexpr int kStatements = 50000;

std::string longModel() {
  std::string text = "t FOR (0, 0, 1);\n";
  for (int i = 1; i <= kStatements; ++i) {
    text +=
        "x" + std::to_string(i) + " U(1) (" + (i == 1 ? "t" : "x" + std::to_string(i - 1)) + ");\n";
  }
  return text + "OUTPUT x" + std::to_string(kStatements) + ";\nnext\n";
}

void BM_Compile50000(benchmark::State& state) {
  const std::string text = longModel();
  for (auto _ : state) {
    test::HeadlessModel m;
    if (!m.compile(text)) state.SkipWithError("the model does not compile");
  }
}

void BM_CompileAndRun50000(benchmark::State& state) {
  const std::string text = longModel();
  for (auto _ : state) {
    test::HeadlessModel m;
    if (!m.compile(text)) state.SkipWithError("the model does not compile");
    RunModel(m.context, m.withGraphs());
    if (m.status() != kModelRunning) state.SkipWithError("the model does not run");
  }
}

BENCHMARK(BM_Compile50000)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_CompileAndRun50000)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
}  // namespace velmo
