#pragma once
// The one road from a model file to a finished run, without windows: the two
// compile passes, the checks for a loop and a graph, the resolution of
// references and the run, in the order the Run command takes them. The
// interactive Run, the batch mode, the tests, the fuzz targets and the
// benchmarks all go through it; what the program shows around it (tiling,
// the busy cursor, the disabled editor, the listing window) is the caller's.

#include <string>

#include "engine/model_run.h"
#include "model/model_context.h"

namespace velmo {

class MemoryBudget;
class ModelHost;

// What the caller is told between the steps.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  // The listing of the model is worth showing (a constant was computed from
  // other elements, or the compile failed while the listing was written).
  virtual void showListing(const std::string& /*listingPath*/) {}
  // The model compiled and resolved; the engine starts next.
  virtual void runStarting() {}
};

struct RunReport {
  enum class Stage { Compile, Check, Resolve, Run, Finished, Stopped };
  Stage stage = Stage::Compile;
  bool ok() const { return stage == Stage::Finished || stage == Stage::Stopped; }
  std::string message;  // LastMessage (code page 866) when not ok
  int errorLine = 0;    // from 0
  int errorColumn = 0;  // from 1
  std::string listingPath;
  std::string listingFailedPath;  // the listing that could not be written, if any
  int outputCount = 0;
};

class ModelRunner {
 public:
  // `budget` and `host` may be null (unlimited memory; no graph windows).
  ModelRunner(MemoryBudget* budget, ModelHost* host);
  ModelRunner(MemoryBudget& budget, ModelHost& host) : ModelRunner(&budget, &host) {}

  // Compiles `modelFile` twice, resolves it and runs it with `services`.
  // Generated files go to `tempDir` when it is not empty. The graph windows
  // the compiler asked the host for stay with the host.
  RunReport run(const std::string& modelFile, const std::string& tempDir,
                const RunServices& services, RunObserver* observer = nullptr);

  // The same for a model text (code page 866) held in memory; `modelFile`
  // names its listing and graph files.
  RunReport runText(const std::string& modelFile, const std::string& text,
                    const std::string& tempDir, const RunServices& services,
                    RunObserver* observer = nullptr);

  // The first half of run(): both compile passes, the checks and the
  // references. True when the model is ready to run (its root kept); false
  // with the report filled and the root released. A model with a research
  // needs no graph: its research view is then in the context.
  bool prepare(const std::string& modelFile, const std::string& tempDir,
               const RunServices& services, RunReport& report, RunObserver* observer = nullptr) {
    return prepareSource(modelFile, nullptr, tempDir, services, report, observer);
  }

  // The same for a model text (code page 866) held in memory.
  bool prepareText(const std::string& modelFile, const std::string& text,
                   const std::string& tempDir, const RunServices& services, RunReport& report,
                   RunObserver* observer = nullptr) {
    return prepareSource(modelFile, &text, tempDir, services, report, observer);
  }

  // The second half of run(), after a successful prepare(): runs the
  // model and releases its root.
  void runPrepared(const RunServices& services, RunReport& report, RunObserver* observer = nullptr);

  // The context of the last run, until the next one; its root is released.
  ModelContext& context() { return context_; }

 private:
  RunReport runSource(const std::string& modelFile, const std::string* text,
                      const std::string& tempDir, const RunServices& services,
                      RunObserver* observer);
  bool prepareSource(const std::string& modelFile, const std::string* text,
                     const std::string& tempDir, const RunServices& services, RunReport& report,
                     RunObserver* observer);
  bool compilePass(const std::string& modelFile, const std::string* text,
                   std::uint8_t researchPass, RunReport& report, RunObserver* observer);
  void fail(RunReport& report, RunReport::Stage stage);
  void offerListing(RunReport& report, RunObserver* observer);

  ModelContext context_;
};

}  // namespace velmo
