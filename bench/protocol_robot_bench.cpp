// One step of the two-link arm of the examples: the protocol evaluates the
// inertia matrix and the forces from their formulas afresh (the cells are
// reset as every chain walk resets them), the system is solved and the
// state integrated. The arm's torques are written as its Set elements would.

#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/robot_arm.h"
#include "model/compiler.h"
#include "model/protocol.h"

namespace velmo {
namespace {

void BM_TwoLinkArmStep(benchmark::State& state) {
  const auto model = std::filesystem::path(__FILE__).parent_path().parent_path() / "examples" /
                     "arm" / "ARM.MOD";
  ModelContext context;
  const bool compiled = CompileAndResolve(context, model.string());
  ElementRecord* robot = context.root->elements;
  while (robot != nullptr && robot->name != StoredName("$Robot")) robot = robot->next;
  if (!compiled || robot == nullptr) {
    state.SkipWithError("the arm example does not compile");
    return;
  }
  CompileScope& scope = *context.root->protocols->scope;
  context.root->CurrentLevel = 1;
  context.setModelStatus(kModelRunning);
  ArrayCell* tau1 = FindCell(scope, "tau", {1, 0, 0, 0});
  ArrayCell* tau2 = FindCell(scope, "tau", {2, 0, 0, 0});
  ElementStep in;
  in.h = 0.001;
  long steps = 0;
  for (auto _ : state) {
    ResetProtocol(scope);
    SetCell(*tau1, 1.0L);
    SetCell(*tau2, -0.5L);
    in.t = 0.001 * static_cast<double>(steps++);
    stepRobot(context, *robot, in);
    benchmark::DoNotOptimize(robot->cells[0]->value);
  }
  if (context.modelStatus() != kModelRunning) state.SkipWithError("the arm step failed");
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_TwoLinkArmStep);

}  // namespace
}  // namespace velmo
