#pragma once
// Running a compiled model: the chain walk, the loop element that runs the
// rest of the chain once per loop value (compiling its body again before
// every pass), and the bookkeeping of statuses and messages around them.

#include <array>
#include <memory>
#include <vector>

#include "engine/element_step.h"
#include "engine/formula_calculator.h"
#include "engine/output_sink.h"
#include "engine/prepared_chain.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "engine/research_hooks.h"
#include "engine/run_events.h"
#include "model/model_context.h"

namespace velmo {

class FormulaElements;
class OutputRecorder;

// What a run borrows from the application. Everything may be left out:
// without events the run cannot be stopped, without a calculator a failing
// formula only reports its message, without protocols GET, SET and ROBOT
// end the run with a message, without a generator of its own the run
// draws from one seeded afresh, and without output sinks nothing is
// recorded (as in a node of a parameter study).
struct RunServices {
  RandomSource* random = nullptr;
  RunEvents* events = nullptr;
  FormulaCalculator* calculator = nullptr;
  const ResearchHooks* research = nullptr;
  ProtocolElements* protocols = nullptr;
  OutputSinks* outputs = nullptr;
};

class ModelRun {
 public:
  ModelRun(ModelContext& model, const RunServices& services);
  ~ModelRun();
  ModelRun(const ModelRun&) = delete;
  ModelRun& operator=(const ModelRun&) = delete;

  // Evaluates the chain from `first`: returns at its end, when a loop
  // element has finished its loop, or as soon as ModelStatus leaves 3.
  void RunElements(ElementRecord* first);

  // in1, in2 and x of the element into the model context; true (with the
  // message set) when gathering them overflowed. (The chain walk keeps the
  // values of the element it evaluates in its own step record.)
  bool GatherInputs(const ElementRecord& e);

  ModelContext& model() { return model_; }

 private:
  // Each false when a failure ends the chain walk at once.
  bool runChecked(const PreparedChain& chain, const PreparedStretch& stretch, ElementStep& step);
  [[gnu::always_inline]] inline bool runRepeatable(PreparedChain& chain,
                                                   const PreparedStretch& stretch,
                                                   ElementStep& step);
  void runLoop(ElementRecord& loop);
  bool recompileBody(ElementRecord& loop, int level);
  // Every signal of the chain holds the value it held when the run began.
  bool chainAsCompiled() const;
  // The one place where a run lets the application handle its events;
  // false when the run is to stop.
  bool pollEvents() { return !services_.events || handleEvents(); }
  bool handleEvents();
  bool recordingActive() const;
  bool researchDriven(int level) const;
  void resetProtocolCells();
  void failArithmetic(int code, const ElementRecord& e, bool atInput);
  void fail(const std::string& message);

  ModelContext& model_;
  RunServices services_;
  RandomSource ownRandom_;
  std::unique_ptr<OutputRecorder> recorder_;
  std::unique_ptr<FormulaElements> formulas_;
  // The chain each loop level walks, from the first element of level 0 to
  // the time loop's body.
  std::array<PreparedChain, kMaxLoopLevels + 1> chains_;
  // No fault flag has been raised since the flags were last looked at.
  bool flagsClear_ = false;
  // The signals of the chain as the compile before the run left them, good
  // until a loop body is compiled again; which loop levels were entered.
  std::vector<Real48> compiledSignals_;
  bool chainCompiled_ = true;
  std::array<bool, kMaxLoopLevels + 1> entered_{};
};

// Prepares a freshly compiled and resolved model for its run as the Run
// command does (NextOut from StartOut, level 0, status 3, RunActive) and
// runs it from its first element. A model without a loop, or without a
// graph when no research drives it, fails at once with the message the
// user sees for it.
void RunModel(ModelContext& model, const RunServices& services);

// The two checks RunModel makes first, for a caller that makes them
// earlier (before resolving, before offering the listing): false, and the
// model failed with the user's message, when the model has no loop, or no
// graph while no research drives it.
bool ModelHasLoop(ModelContext& model);
bool ModelHasGraph(ModelContext& model, const RunServices& services);

}  // namespace velmo
