#pragma once
// A model text compiled and run the way the Run command does it, without
// windows: graph windows are recording fakes, events and the calculator are
// whatever the test gives.

#include <string>

#include "engine/model_run.h"
#include "model/core/memory_budget.h"
#include "model/model_context.h"
#include "tests/support/recording_host.h"

namespace velmo::test {

class HeadlessModel {
 public:
  HeadlessModel();

  // Compiles the text (UTF-8) and resolves its references; false with the
  // compiler's message when that failed.
  bool compile(const std::string& utf8Text);
  // The same for a model file.
  bool compileFile(const std::string& path);
  // Compiles and runs; the run's ModelStatus. The run records into the
  // host's graphs unless `services` names other output sinks.
  int run(const std::string& utf8Text, const RunServices& services = {});
  // `services` recording into the host's graphs when it names no sinks.
  RunServices withGraphs(RunServices services = {});

  int status() const { return context.modelStatus(); }
  std::string message() const;  // LastMessage in UTF-8
  RecordingGraph& graph(int n = 0) { return host.graph(n); }

  MemoryBudget budget;
  RecordingHost host;
  ModelContext context;
};

}  // namespace velmo::test
