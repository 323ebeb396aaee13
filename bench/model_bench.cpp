// Compiling and resolving a large model, and compiling a loop body again as
// every pass of an outer loop does.

#include <benchmark/benchmark.h>

#include <string>

#include "model/compiler.h"

namespace velmo {
namespace {

// A time loop with `count` element statements, each reading the two before.
std::string generatedModel(int count, bool outerLoop) {
  std::string text = "k0 = 2;\nk1 = k0*3;\n";
  // The outer loop needs a second next, added at the end under the same condition.
  if (outerLoop) text += "g FOR [1, 2, 4];\n";
  text += "t FOR (0, 1, 0.01);\n";
  text += "e0 U (1) (t);\ne1 U (2) (t);\n";
  // Starts at 2 because e0 and e1 are written above and give the first statements something to
  // read. The four kinds take turns: e2 is an L on e1, e3 a formula on e2, e4 an INT on e3 and
  // -e2, e5 a SUM of e4 and e3.
  for (int i = 2; i < count; ++i) {
    const std::string n = std::to_string(i);
    switch (i % 4) {
      case 0: text += "e" + n + " INT (1, 0, 1) (e" + std::to_string(i - 1) + " -e" + std::to_string(i - 2) + ") (0.5);\n"; break;
      case 1: text += "e" + n + " SUM (1, -1) (e" + std::to_string(i - 1) + ", e" + std::to_string(i - 2) + ");\n"; break;
      case 2: text += "e" + n + " L (1 / 1 + 0.5p + 0.1p2) (e" + std::to_string(i - 1) + ");\n"; break;
      default: text += "e" + n + " = e" + std::to_string(i - 1) + " * 2 + SIN(t) {formula};\n"; break;
    }
  }
  text += "OUTPUT e0, e1:0*2;\nnext;\n";
  if (outerLoop) text += "next;\n";
  return text;
}

void BM_CompileAndResolve5000(benchmark::State& state) {
  const std::string text = generatedModel(5000, false);
  for (auto _ : state) {
    // A new context for each iteration, so nothing is left from the previous compile; its
    // construction and destruction are timed too.
    ModelContext context;
    if (!CompileAndResolveText(context, "BENCH.MOD", text)) state.SkipWithError("compile failed");
    benchmark::DoNotOptimize(context.root->elements);
  }
}
BENCHMARK(BM_CompileAndResolve5000)->Unit(benchmark::kMillisecond);

void BM_RecompileLoopBody200(benchmark::State& state) {
  ModelContext context;
  CreateModelRoot(context, "BENCH.MOD");
  // The full compile happens once, untimed, and supplies the loop record that the iterations
  // compile again.
  CompileModelText(context, generatedModel(200, true));
  if (context.modelStatus() != kModelCompiled) state.SkipWithError("compile failed");
  context.RunActive = true;
  ElementRecord* outer = context.root->LoopElements[1];
  for (auto _ : state) {
    // Inputs are resolved only if the body compiled, over the chain from the root's first element.
    if (!CompileLoopBody(context, outer) || !ResolveInputs(context, context.root->elements)) {
      state.SkipWithError("recompile failed");
      // SkipWithError does not leave the loop by itself.
      break;
    }
  }
}
BENCHMARK(BM_RecompileLoopBody200)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmo
