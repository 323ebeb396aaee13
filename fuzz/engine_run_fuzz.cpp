// Any text the compiler accepts runs without crashing: compiled, resolved
// and run by the Run command's own runner, stopped after a few hundred polls.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/graph_store.h"
#include "engine/model_run.h"
#include "engine/model_runner.h"
#include "engine/recorded_graph.h"
#include "model/core/memory_budget.h"

namespace {

// Graph windows that keep what a run records, as the graph view does.
class FuzzGraph : public velmo::RecordedGraph {
 public:
  FuzzGraph(velmo::MemoryBudget& budget, int curves) : store_(budget, curves) {}
  void setOrderMode(velmo::OrderMode mode) override { order_ = mode; }
  velmo::OrderMode orderMode() const override { return order_; }
  void setScaleSeparate(bool) override {}
  void setAxesScaleSeparate(bool) override {}
  void setLegendOff(bool) override {}
  void setAxesOff(bool) override {}
  void setGraphTitle(const std::string&) override {}
  void setCurveLegend(int, const std::string& legend) override { last_ = legend; }
  std::string curveLegend(int) const override { return {}; }
  void setCurveScale(int, float) override {}
  velmo::GraphStore& graphStore() override { return store_; }
  void drawNewPoints(const std::optional<velmo::AbscissaRange>&) override {}
  void rewindDrawing() override { store_.RewindCurrent(); }
  std::uint8_t axesFlags() const override { return 0; }

 private:
  velmo::GraphStore store_;
  velmo::OrderMode order_ = velmo::OrderMode::Time;
  std::string last_;
};

class FuzzHost : public velmo::ModelHost {
 public:
  explicit FuzzHost(velmo::MemoryBudget& budget) : budget_(budget) {}
  velmo::GraphTarget* PrepareGraphWindow(int, int curves, velmo::OrderMode,
                                         const std::string&) override {
    graphs_.push_back(std::make_unique<FuzzGraph>(budget_, curves));
    return graphs_.back().get();
  }
  bool AskSignalLevel(const std::string&, bool&) override { return false; }

 private:
  velmo::MemoryBudget& budget_;
  std::vector<std::unique_ptr<FuzzGraph>> graphs_;
};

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
  // The listing files of the runs go to a directory of their own.
  static const std::string tempDir = [] {
    const auto dir = std::filesystem::temp_directory_path() / "velmo_engine_run_fuzz";
    std::filesystem::create_directories(dir);
    return dir.string() + "/";
  }();
  velmo::MemoryBudget budget(std::int64_t{8} << 20);
  FuzzHost host(budget);
  velmo::ModelRunner runner(budget, host);
  StopAfter events;
  velmo::RunServices services;
  services.events = &events;
  runner.runText("FUZZ.MOD", std::string(reinterpret_cast<const char*>(data), size), tempDir,
                 services);
  return 0;
}
