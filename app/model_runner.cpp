/*
 * Takes a model file through compiling, checking, resolving and running, and records in a
 * RunReport how far it got. The stages share one context_, which holds the model root, the last
 * error and the research found. run() does everything in one call; prepare() alone leaves a
 * compiled model for a caller that drives it itself. Whoever continues after a successful
 * prepare() must release the model root, as runPrepared() does; after a failure it is already
 * released.
 */
#include "app/model_runner.h"

#include "model/compiler.h"
#include "model/listing_file.h"

namespace velmo {

ModelRunner::ModelRunner(MemoryBudget& budget, ModelHost& host) : context_(&budget, &host) {}

// Copies the error out of the context into the report.
void ModelRunner::fail(RunReport& report, RunReport::Stage stage) {
  report.stage = stage;
  report.message = context_.LastMessage;
  report.errorLine = context_.ErrorLine;
  report.errorColumn = context_.ErrorColumn;
}

// Needs the model root while it still exists, as the listing's path is made from the root's file
// name; so it is called before each release.
void ModelRunner::offerListing(RunReport& report, RunObserver* observer) {
  if (context_.ListingCount < 1) return;
  report.listingPath =
      GeneratedFileName(context_.root ? context_.root->fileName : std::string(), "PRN",
                        context_.TempDir)
          .string();
  if (observer) observer->showListing(report.listingPath);
}

// Starts from cleared graph windows and an empty message, so nothing from the pass before shows up
// in this one. On failure the root is left for the caller to release.
bool ModelRunner::compilePass(const std::string& modelFile, std::uint8_t researchPass,
                              RunReport& report, RunObserver* observer) {
  for (auto& graph : context_.GraphWindows) graph = nullptr;
  context_.ResearchPass = researchPass;
  context_.RunActive = false;
  context_.LastMessage.clear();
  CreateModelRoot(context_, modelFile);
  context_.root->CurrentLevel = 0;
  context_.root->listing = true;
  CompileModel(context_, 0);
  if (context_.modelStatus() == kModelFailed) {
    offerListing(report, observer);
    fail(report, RunReport::Stage::Compile);
    return false;
  }
  return true;
}

bool ModelRunner::prepare(const std::string& modelFile, const std::string& tempDir,
                          const RunServices& services, RunReport& report, RunObserver* observer) {
  context_.TempDir = tempDir;
  // A new run starts without the research of the last one.
  context_.ResearchView = nullptr;
  context_.ownResearch.reset();

  // First pass: only finds out whether the model has a research.
  if (!compilePass(modelFile, 0, report, observer)) {
    ReleaseModelRoot(context_);
    return false;
  }
  const bool hasResearch = context_.ResearchView != nullptr;
  ReleaseModelRoot(context_);

  // Second pass: builds the model with its graphs.
  if (!compilePass(modelFile, hasResearch ? 1 : 2, report, observer)) {
    ReleaseModelRoot(context_);
    return false;
  }
  if (!ModelHasLoop(context_)) {
    fail(report, RunReport::Stage::Check);
    ReleaseModelRoot(context_);
    return false;
  }
  bool resolved = ResolveInputs(context_, context_.root->elements);
  // Outputs are numbered from 1, and the loop ends at the first one that fails to resolve.
  for (int g = 1; resolved && g <= context_.OutputCount; ++g) {
    resolved = ResolveOutputs(context_, *context_.OutputDescriptors[std::size_t(g)]);
    context_.NextOut[std::size_t(g)] = context_.StartOut[std::size_t(g)];
  }
  // Offered before the result is looked at, so the user gets the listing for a failed resolve too.
  offerListing(report, observer);
  if (!resolved) {
    fail(report, RunReport::Stage::Resolve);
    ReleaseModelRoot(context_);
    return false;
  }
  report.outputCount = context_.OutputCount;
  // A graph is demanded only of a model without a research.
  if (!hasResearch && !ModelHasGraph(context_, services)) {
    fail(report, RunReport::Stage::Check);
    ReleaseModelRoot(context_);
    return false;
  }
  return true;
}

RunReport ModelRunner::run(const std::string& modelFile, const std::string& tempDir,
                           const RunServices& services, RunObserver* observer) {
  RunReport report;
  if (prepare(modelFile, tempDir, services, report, observer)) runPrepared(services, report, observer);
  return report;
}

void ModelRunner::runPrepared(const RunServices& services, RunReport& report, RunObserver* observer) {
  if (observer) observer->runStarting();
  RunModel(context_, services);
  const std::uint8_t status = context_.modelStatus();
  // The status left by RunModel() reads unlike its name: still "running" means it came to its end,
  // back to "compiled" means it was stopped, and anything else is an error.
  if (status == kModelRunning) {
    report.stage = RunReport::Stage::Finished;
  } else if (status == kModelCompiled) {
    report.stage = RunReport::Stage::Stopped;  // stopped by the user
  } else {
    fail(report, RunReport::Stage::Run);
  }
  ReleaseModelRoot(context_);
}

}  // namespace velmo
