#pragma once
// What one run from Python owns, set up as the batch mode sets up its run:
// the memory budget, the graph views the compiler asks for, the research
// host around them and the runner. The views stay with the session after
// the run, so Python's graphs keep the session alive.

#include <memory>
#include <string>

#include "app/batch_graph_host.h"
#include "app/batch_research.h"
#include "engine/model_runner.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "model/core/memory_budget.h"
#include "research/research_host.h"
#include "research/research_port.h"

namespace velmo {

// Graphs of long runs are large: as in the batch mode.
inline constexpr std::int64_t kSessionMemory = std::int64_t{1} << 30;

struct RunSession {
  explicit RunSession(const std::string& tempDir) : host(&graphs, tempDir, port.get()) {}

  MemoryBudget budget{kSessionMemory};
  BatchGraphHost graphs{budget};
  std::unique_ptr<ResearchPort> port = MakeBatchResearchPort();
  ResearchHost host;
  ModelRunner runner{budget, host};
  RandomSource random;
  ProtocolElementRunner protocols;
  GraphViewSinks graphViews;
};

// The file a failed compile or run is reported against: the protocol file
// the error lies in, or the model.
inline std::string errorFileOf(const RunSession& session, const RunReport& report,
                               const std::string& modelFile) {
  const bool inProtocol =
      report.stage == RunReport::Stage::Compile && !session.graphs.errorFile().empty();
  return inProtocol ? session.graphs.errorFile() : modelFile;
}

}  // namespace velmo
