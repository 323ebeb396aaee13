// Any text the compiler accepts runs without crashing: compiled, resolved
// and run by the Run command's own runner, stopped after a few hundred polls.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/model_run.h"
#include "engine/model_runner.h"
#include "graphs/graph_lifecycle.h"
#include "graphs/graph_view.h"
#include "model/core/memory_budget.h"

namespace {

// Graph views made as a batch run makes them, recording what the run
// samples (no painter: nothing is drawn).
class FuzzHost : public velmo::ModelHost {
 public:
  explicit FuzzHost(velmo::MemoryBudget& budget) : budget_(budget) {}
  velmo::GraphTarget* PrepareGraphWindow(int n, int curves, velmo::OrderMode mode,
                                         const std::string& modelFileName) override {
    auto view = velmo::PrepareGraphView(budget_, n, curves, static_cast<std::uint8_t>(mode),
                                        modelFileName);
    if (!view) return nullptr;
    views_.push_back(std::move(view));
    return views_.back().get();
  }
  bool AskSignalLevel(const std::string&, bool&) override { return false; }

 private:
  velmo::MemoryBudget& budget_;
  std::vector<std::unique_ptr<velmo::TGraphView>> views_;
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
  velmo::GraphViewSinks sinks;
  services.outputs = &sinks;
  runner.runText("FUZZ.MOD", std::string(reinterpret_cast<const char*>(data), size), tempDir,
                 services);
  return 0;
}
