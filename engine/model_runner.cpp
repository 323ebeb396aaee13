/*
 * Compiles a model twice, checks and resolves it, runs it and turns the outcome into a report.
 * run() and runText() differ only in the text pointer they hand to runSource(), which calls
 * prepareSource() and, when that succeeds, runPrepared(). The steps pass their results through the
 * shared context_: its status, last message, research view and root. The root survives from the
 * first half to the second only because prepareSource() tells its guard to keep it.
 */
#include "engine/model_runner.h"

#include "model/compiler.h"
#include "model/listing_file.h"

namespace velmo {

ModelRunner::ModelRunner(MemoryBudget* budget, ModelHost* host) : context_(budget, host) {}

// Copies the message and position out of the context, so it has to be called before another
// compile pass clears LastMessage.
void ModelRunner::fail(RunReport& report, RunReport::Stage stage) {
  report.stage = stage;
  report.message = context_.LastMessage;
  report.errorLine = context_.ErrorLine;
  report.errorColumn = context_.ErrorColumn;
}

void ModelRunner::offerListing(RunReport& report, RunObserver* observer) {
  // A listing that was not written is no listing to show.
  if (context_.ListingCount < 1 || !report.listingFailedPath.empty()) return;
  // The name comes from the root, so the listing has to be offered while the root still exists.
  report.listingPath =
      GeneratedFileName(context_.root ? context_.root->fileName : std::string(), "PRN",
                        context_.TempDir)
          .string();
  if (observer) observer->showListing(report.listingPath);
}

// researchPass is 0 for the probing pass, then 1 if that pass found a research and 2 if it did
// not.
bool ModelRunner::compilePass(const std::string& modelFile, const std::string* text,
                              std::uint8_t researchPass, RunReport& report,
                              RunObserver* observer) {
  for (auto& graph : context_.GraphWindows) graph = nullptr;
  context_.ResearchPass = researchPass;
  context_.RunActive = false;
  context_.LastMessage.clear();
  CreateModelRoot(context_, modelFile);
  context_.root->CurrentLevel = 0;
  context_.root->listing = true;
  if (text) {
    CompileModelText(context_, *text);
  } else {
    CompileModel(context_, 0);
  }
  // Noted before the failure branch, because offerListing() offers nothing once this path is set.
  if (context_.root && context_.root->listingFailed)
    report.listingFailedPath = GeneratedFileName(context_.root->fileName, "PRN", context_.TempDir).string();
  if (context_.modelStatus() == kModelFailed) {
    offerListing(report, observer);
    fail(report, RunReport::Stage::Compile);
    return false;
  }
  return true;
}

RunReport ModelRunner::run(const std::string& modelFile, const std::string& tempDir,
                           const RunServices& services, RunObserver* observer) {
  return runSource(modelFile, nullptr, tempDir, services, observer);
}

RunReport ModelRunner::runText(const std::string& modelFile, const std::string& text,
                               const std::string& tempDir, const RunServices& services,
                               RunObserver* observer) {
  return runSource(modelFile, &text, tempDir, services, observer);
}

RunReport ModelRunner::runSource(const std::string& modelFile, const std::string* text,
                                 const std::string& tempDir, const RunServices& services,
                                 RunObserver* observer) {
  RunReport report;
  if (prepareSource(modelFile, text, tempDir, services, report, observer)) {
    runPrepared(services, report, observer);
  }
  return report;
}

bool ModelRunner::prepareSource(const std::string& modelFile, const std::string* text,
                                const std::string& tempDir, const RunServices& services,
                                RunReport& report, RunObserver* observer) {
  context_.TempDir = tempDir;
  // A new run starts without the research of the last one.
  context_.ResearchView = nullptr;
  context_.ownResearch.reset();
  ModelRootGuard release(context_);

  // First pass: only finds out whether the model has a research.
  if (!compilePass(modelFile, text, 0, report, observer)) return false;
  // Decides the mode of the second pass and later waives the graph check.
  const bool hasResearch = context_.ResearchView != nullptr;
  ReleaseModelRoot(context_);

  // Second pass: builds the model with its graphs.
  if (!compilePass(modelFile, text, hasResearch ? 1 : 2, report, observer)) return false;
  if (!ModelHasLoop(context_)) {
    fail(report, RunReport::Stage::Check);
    return false;
  }
  // The result is held back so that the listing is offered even when a reference did not resolve.
  const bool resolved = ResolveModel(context_);
  offerListing(report, observer);
  if (!resolved) {
    fail(report, RunReport::Stage::Resolve);
    return false;
  }
  report.outputCount = context_.OutputCount;
  // A research needs no graph: its nodes record nothing.
  if (!hasResearch && !ModelHasGraph(context_, services)) {
    fail(report, RunReport::Stage::Check);
    return false;
  }
  // Reached only on success; the early returns above leave the root to the guard.
  release.keep();
  return true;
}

void ModelRunner::runPrepared(const RunServices& services, RunReport& report,
                              RunObserver* observer) {
  const ModelRootGuard release(context_);
  if (observer) observer->runStarting();
  RunModel(context_, services);
  const std::uint8_t status = context_.modelStatus();
  // RunModel() sets the running status before the first element and a normal end leaves it there,
  // so "running" here means finished. A stop through the events sets it back to compiled, and any
  // other status is reported as a failure with the context's message.
  if (status == kModelRunning) {
    report.stage = RunReport::Stage::Finished;
  } else if (status == kModelCompiled) {
    report.stage = RunReport::Stage::Stopped;  // stopped by the user
  } else {
    fail(report, RunReport::Stage::Run);
  }
}

}  // namespace velmo
