/*
 * Turns model text or a model file into a research that tests can step. Both factories end in
 * compile, which makes the research in pass 0, sets it waiting and prepares the worker that
 * runRound hands to each step. A failed compile still returns an object, so check compiled()
 * before stepping.
 */
#include "tests/research/research_fixture.h"

#include <fstream>

#include "model/compiler.h"
#include "model/core/cp866.h"

namespace velmo::test {

std::unique_ptr<CompiledResearch> CompiledResearch::fromText(const std::string& utf8Text,
                                                             bool loadResults) {
  auto r = std::make_unique<CompiledResearch>();
  r->modelFile = (r->dir / "MODEL.MOD").string();
  // The stream is a temporary, closed at the end of this statement, so the file is complete before
  // compile reads it.
  std::ofstream(r->modelFile, std::ios::binary) << utf8ToCp866(utf8Text) << "\r\n";
  r->compile(loadResults);
  return r;
}

std::unique_ptr<CompiledResearch> CompiledResearch::fromFile(const std::string& path,
                                                             bool loadResults,
                                                             const std::string& resultDir) {
  auto r = std::make_unique<CompiledResearch>();
  r->modelFile = path;
  r->compile(loadResults, resultDir);
  return r;
}

void CompiledResearch::compile(bool loadResults, const std::string& resultDir) {
  host.setTempDir(resultDir.empty() ? dir.path().string() : resultDir);
  host.setLoadResults(loadResults);
  CreateModelRoot(context, modelFile);
  context.ResearchPass = 0;
  CompileModel(context, 0);
  compiled_ = context.modelStatus() != kModelFailed && context.ResearchView != nullptr;
  ReleaseModelRoot(context);
  if (!compiled_) return;
  state().RestartSweeps();
  record().Status = rsWaiting;
  worker = newWorker();
  // A worker that fails to prepare also counts as not compiled.
  compiled_ = worker != nullptr;
}

std::unique_ptr<NodeWorker> CompiledResearch::newWorker() {
  auto w = std::make_unique<NodeWorker>(std::int64_t{1} << 28);
  std::string message;
  if (!w->prepare(modelFile, dir.path().string(), state(), message)) {
    // Overwrites the context's message, so message() reports the worker's failure too.
    context.LastMessage = message;
    return nullptr;
  }
  return w;
}

std::string CompiledResearch::message() const { return cp866ToUtf8(context.LastMessage); }

int CompiledResearch::runRound(int limit) {
  int steps = 0;
  // At the limit the status is still rsWaiting, so a later call carries on.
  while (record().Status == rsWaiting && steps < limit) {
    state().ResearchStep(*worker);
    ++steps;
  }
  return steps;
}

// The pointers are borrowed from the state's lists; collect them again after nodes are deleted.
std::vector<const ResultNode*> allNodes(const ResearchState& state) {
  std::vector<const ResultNode*> nodes;
  for (const ResultNode* list : {state.NewNodes.head, state.PlacedNodes.head}) {
    for (const ResultNode* n = list; n; n = n->Next) nodes.push_back(n);
  }
  return nodes;
}

}  // namespace velmo::test
