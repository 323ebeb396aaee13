/*
 * Gives a worker one model that outlives single nodes: prepare builds and resolves it, then each
 * runNode runs that same model with the parameters of the record passed in. prepare must have
 * returned true before the first runNode.
 */
#include "research/node_worker.h"

#include "model/compiler.h"

namespace velmo {

NodeWorker::NodeWorker(std::int64_t memory)
    : budget_(memory), context_(std::make_unique<ModelContext>(&budget_, nullptr)) {}

NodeWorker::~NodeWorker() {
  // Must happen while context_ still exists; there is no root to release if prepare was never
  // called.
  if (context_->root) ReleaseModelRoot(*context_);
}

bool NodeWorker::prepare(const std::string& modelFile, const std::string& tempDir,
                         ResearchGrid& grid, std::string& message) {
  ModelContext& c = *context_;
  c.TempDir = tempDir;
  c.ResearchView = &grid;
  c.ResearchPass = 1;
  c.RunActive = false;
  c.LastMessage.clear();
  CreateModelRoot(c, modelFile);
  c.root->CurrentLevel = 0;
  CompileModel(c, 0);
  // Each step runs only if the one before it held, so a later step cannot replace the message of
  // the first failure.
  bool ok = c.modelStatus() != kModelFailed && ModelHasLoop(c) &&
            ResolveInputs(c, c.root->elements);
  for (int g = 1; ok && g <= c.OutputCount; ++g) {
    ok = ResolveOutputs(c, *c.OutputDescriptors[static_cast<std::size_t>(g)]);
  }
  if (!ok) message = c.LastMessage;
  return ok;
}

NodeOutcome NodeWorker::runNode(const ResearchRecord& record) {
  RunServices services;
  services.protocols = &protocols_;
  return RunResearchNode(*context_, record, services);
}

}  // namespace velmo
