#pragma once
// The research of the Run command while the research window does not exist
// yet: the round runs inside the Run command, node after node, with the
// program's events handled during every model run (F8 interrupts it), and
// the research's messages and questions in message boxes.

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
  void showInformation(const std::string& text) override;
  void showError(const std::string& text) override;
  bool confirm(const std::string& text) override;
  int askYesNoCancel(const std::string& text) override;

 private:
  TMainApp& app_;
};

// Runs the nodes on the model the Run command compiled.
class MainModelNodes : public NodeRunner {
 public:
  MainModelNodes(ModelContext& model, const RunServices& services) : model_(model), services_(services) {}
  NodeOutcome runNode(const ResearchRecord& record) override {
    return RunResearchNode(model_, record, services_);
  }

 private:
  ModelContext& model_;
  RunServices services_;
};

// Steps the research until its round ends or stops; an interrupted round
// offers to save what it computed.
void RunResearchInRunCommand(ResearchState& research, NodeRunner& nodes);

}  // namespace velmo
