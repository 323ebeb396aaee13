#pragma once
// A model of its own for computing research nodes: compiled from the model
// file as the real pass of a research compiles it, resolved, and run once
// per node. One worker per thread.

#include <memory>
#include <string>

#include "engine/protocol_elements.h"
#include "model/core/memory_budget.h"
#include "model/model_context.h"
#include "research/node_run.h"

namespace velmo {

class NodeWorker : public NodeRunner {
 public:
  explicit NodeWorker(std::int64_t memory);
  ~NodeWorker() override;

  // Compiles `modelFile` for the research `grid`; false with the message
  // (code page 866) when it does not compile or resolve.
  bool prepare(const std::string& modelFile, const std::string& tempDir, ResearchGrid& grid,
               std::string& message);
  NodeOutcome runNode(const ResearchRecord& record) override;

  ModelContext& model() { return *context_; }

 private:
  MemoryBudget budget_;
  std::unique_ptr<ModelContext> context_;
  ProtocolElementRunner protocols_;
};

}  // namespace velmo
