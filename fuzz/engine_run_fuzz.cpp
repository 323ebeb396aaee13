// Any text the compiler accepts runs without crashing: compiled, resolved
// and run as the Run command does it, stopped after a few hundred polls.

#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/model_run.h"
#include "model/compiler.h"
#include "model/core/memory_budget.h"

namespace {

class StopAfter : public velmo::RunEvents {
 public:
  velmo::HandledEvent handleNextEvent() override {
    velmo::HandledEvent e;
    if (++polls_ > 300) {
      e.empty = false;
      e.stillCommand = true;
      e.command = cmStop;
    }
    return e;
  }

 private:
  int polls_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  velmo::MemoryBudget budget(std::int64_t{8} << 20);
  velmo::ModelContext context(&budget, nullptr);
  velmo::CreateModelRoot(context, "FUZZ.MOD");
  context.ResearchPass = 2;
  velmo::CompileModelText(context, std::string(reinterpret_cast<const char*>(data), size));
  if (context.modelStatus() != velmo::kModelCompiled) return 0;
  if (!velmo::ResolveInputs(context, context.root->elements)) return 0;
  for (int g = 1; g <= context.OutputCount; ++g) {
    if (!velmo::ResolveOutputs(context, *context.OutputDescriptors[std::size_t(g)])) return 0;
  }
  StopAfter events;
  velmo::RunServices services;
  services.events = &events;
  velmo::RunModel(context, services);
  return 0;
}
