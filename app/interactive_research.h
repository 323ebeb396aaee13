#pragma once
// The research's messages and questions in message boxes while no research
// window shows them, and the runs of its nodes on the Run command's model.

#include <string>

#include "research/node_run.h"
#include "research/research_port.h"

namespace velmo {

class TMainApp;
class ResearchState;
struct ModelContext;

class MessageBoxResearchPort : public ResearchPort {
 public:
  explicit MessageBoxResearchPort(TMainApp& app) : app_(app) {}
  std::int32_t now() override;
  Language language() const override;
  void showInformation(const std::string& text) override;
  void showError(const std::string& text) override;
  bool confirm(const std::string& text) override;
  int askYesNoCancel(const std::string& text) override;

 private:
  TMainApp& app_;
};

// Runs the nodes on the model the Run command compiled; a single run
// requested from the window records its graphs.
class MainModelNodes : public NodeRunner {
 public:
  MainModelNodes(ModelContext& model, const RunServices& services, const bool& singleRun)
      : model_(model), services_(services), singleRun_(singleRun) {}
  NodeOutcome runNode(const ResearchRecord& record) override {
    return RunResearchNode(model_, record, services_, singleRun_);
  }

 private:
  ModelContext& model_;
  RunServices services_;
  const bool& singleRun_;
};

// Compiles the Run command's model again for the single runs of the
// window: its graph statements get graph windows (those of the last
// single runs stay on the desktop). False with `message` on a failure.
bool RecompileForSingleRuns(ModelContext& model, const std::string& modelFile,
                            const RunServices& services, std::string& message);


}  // namespace velmo
