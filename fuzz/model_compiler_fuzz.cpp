// The model compiler on arbitrary text: it compiles or fails with a message,
// and a compiled model resolves and compiles its outer loop bodies again,
// without faults. The same text is also given to the evaluator.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "model/compiler.h"
#include "model/core/memory_budget.h"
#include "model/evaluator.h"

namespace {

class Graph : public velmo::GraphTarget {
 public:
  void setOrderMode(velmo::OrderMode mode) override { mode_ = mode; }
  velmo::OrderMode orderMode() const override { return mode_; }
  void setScaleSeparate(bool) override {}
  void setAxesScaleSeparate(bool) override {}
  void setLegendOff(bool) override {}
  void setAxesOff(bool) override {}
  void SetGraphTitle(std::string) override {}
  void SetCurveLegend(int curve, std::string) override { check(curve); }
  const std::string& CurveLegend(int) const override { return none_; }
  void setCurveScale(int curve, float) override { check(curve); }
  int curves = 0;

 private:
  void check(int curve) const {
    if (curve < 0 || curve >= curves) std::abort();
  }
  velmo::OrderMode mode_ = velmo::OrderMode::Time;
  std::string none_;
};

class Host : public velmo::ModelHost {
 public:
  velmo::GraphTarget* PrepareGraphWindow(int, int curveCount, velmo::OrderMode,
                                         const std::string&) override {
    graphs.push_back(std::make_unique<Graph>());
    graphs.back()->curves = curveCount;
    return graphs.back().get();
  }
  bool AskSignalLevel(const std::string&, bool& levelOverride) override {
    levelOverride = !levelOverride;
    return true;
  }
  std::vector<std::unique_ptr<Graph>> graphs;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  velmo::MemoryBudget budget(1 << 22);
  Host host;
  {
    velmo::ModelContext context(&budget, &host);
    if (velmo::CompileAndResolveText(context, "FUZZ.MOD", text)) {
      // The next pass of the outermost loop, as the engine asks for it.
      context.RunActive = true;
      if (velmo::ElementRecord* outer = context.root->LoopElements[1]) {
        context.root->CurrentLevel = 0;
        if (velmo::CompileLoopBody(context, outer)) velmo::ResolveInputs(context, context.root->elements);
      }
    }
    velmo::Evaluate(context, text, nullptr, velmo::kNoLevelLimit, false);
  }
  if (budget.used() != 0) std::abort();  // every record was given back
  return 0;
}
