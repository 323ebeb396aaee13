#pragma once
// A research compiled from a model file or text as the Run command does it
// (the first pass makes the research, a worker compiles the real pass) and
// stepped like the idle processing does, without a window.

#include <memory>
#include <string>
#include <vector>

#include "model/model_context.h"
#include "research/node_worker.h"
#include "research/research_host.h"
#include "tests/support/test_support.h"

namespace velmo::test {

// A port whose clock the test moves and which records what it was asked.
class RecordingPort : public ResearchPort {
 public:
  std::int32_t clock = 0;
  std::vector<std::string> information, errors, confirmations;
  int redraws = 0;
  bool answerConfirm = true;
  int answerYesNoCancel = 1;
  std::vector<float> rangeAnswers;  // typed into the range dialog, in turn

  std::int32_t now() override { return clock; }
  void redrawView() override { ++redraws; }
  void showInformation(const std::string& text) override { information.push_back(text); }
  void showError(const std::string& text) override { errors.push_back(text); }
  bool confirm(const std::string& text) override {
    confirmations.push_back(text);
    return answerConfirm;
  }
  int askYesNoCancel(const std::string& text) override {
    confirmations.push_back(text);
    return answerYesNoCancel;
  }
  bool askRangeValue(const std::string&, const std::string&, float& value) override {
    if (rangeAnswers.empty()) return false;
    value = rangeAnswers.front();
    rangeAnswers.erase(rangeAnswers.begin());
    return true;
  }
};

class CompiledResearch {
 public:
  // Writes `utf8Text` to NAME.MOD in a fresh directory and compiles it.
  static std::unique_ptr<CompiledResearch> fromText(const std::string& utf8Text,
                                                    bool loadResults = false);
  // Compiles a model file where it lies; the result file goes to
  // `resultDir`, by default the fixture's own temporary directory.
  static std::unique_ptr<CompiledResearch> fromFile(const std::string& path, bool loadResults = false,
                                                    const std::string& resultDir = "");

  bool compiled() const { return compiled_; }
  std::string message() const;  // the compile error in UTF-8
  int errorLine() const { return context.ErrorLine; }
  int errorColumn() const { return context.ErrorColumn; }
  ResearchState& state() { return *host.research(); }
  ResearchRecord& record() { return host.research()->record(); }
  // Research steps until the status leaves 3; the number of steps.
  int runRound(int limit = 1000000);
  // A second worker for the same research.
  std::unique_ptr<NodeWorker> newWorker();

  TempDir dir;
  std::string modelFile;
  MemoryBudget budget{std::int64_t{1} << 28};
  RecordingPort port;
  ResearchHost host{nullptr, "", &port};
  ModelContext context{&budget, &host};
  std::unique_ptr<NodeWorker> worker;

 private:
  void compile(bool loadResults, const std::string& resultDir = "");
  bool compiled_ = false;
};

// The nodes of both lists, NewNodes first.
std::vector<const ResultNode*> allNodes(const ResearchState& state);

}  // namespace velmo::test
