#include "engine/model_run.h"

#include <cmath>
#include <cstring>

#include "engine/arithmetic_trap.h"
#include "engine/formula_elements.h"
#include "engine/gather_inputs.h"
#include "engine/output_recorder.h"
#include "engine/protocol_elements.h"
#include "model/compiler.h"
#include "model/evaluator.h"
#include "model/model_messages.h"

namespace velmo {

ModelRun::ModelRun(ModelContext& model, const RunServices& services)
    : model_(model),
      services_(services),
      recorder_(std::make_unique<OutputRecorder>(model, services.research, services.outputs)),
      formulas_(std::make_unique<FormulaElements>(model, services.calculator)) {
  if (!services_.random) services_.random = &ownRandom_;
  if (model_.root) {
    for (const ElementRecord* e = model_.root->elements; e; e = e->next) {
      compiledSignals_.insert(compiledSignals_.end(), e->signals.begin(), e->signals.end());
    }
  }
}

ModelRun::~ModelRun() = default;

bool ModelRun::GatherInputs(const ElementRecord& e) {
  ElementStep step;
  const bool fits = GatherInputValues(e, step);
  model_.in1 = step.in1;
  model_.in2 = step.in2;
  model_.x = step.x;
  if (!fits) failArithmetic(kFloatOverflow, e, true);
  return !fits;
}

void ModelRun::resetProtocolCells() {
  for (ProtocolRecord* protocol = model_.root->protocols; protocol; protocol = protocol->next) {
    CompileScope* scope = protocol->scope.get();
    if (!scope) continue;
    scope->CompileError = false;
    scope->boundNames = nullptr;
    for (ProtocolVariable* v = scope->variables; v; v = v->next) {
      for (ArrayCell* cell = v->cells; cell; cell = cell->next) cell->evaluated = false;
    }
  }
}

void ModelRun::RunElements(ElementRecord* first) {
  ModelRoot& root = *model_.root;
  resetProtocolCells();
  const std::size_t level = std::size_t(root.CurrentLevel);
  const Real48 time = model_.LoopValue[level];
  const Real48 stepSize = model_.LoopStep[level];
  model_.CurrentTime = time;
  model_.CurrentStep = stepSize;
  PreparedChain& chain = chains_[level];
  if (!chain.preparedFrom(first)) chain.prepare(first);
  // Whatever ran since the last walk (recording, the application's events,
  // a compilation) may have left flags behind. They are cleared only when
  // looked at: before an element checked on its own, or when a repeatable
  // stretch finds any, which then evaluates itself again with clean flags.
  flagsClear_ = false;
  ElementStep step;
  step.t = time;
  step.h = stepSize;
  for (const PreparedStretch& stretch : chain.stretches()) {
    const bool goesOn =
        stretch.repeatable ? runRepeatable(chain, stretch, step) : runChecked(chain, stretch, step);
    if (!goesOn) return;
  }
  if (ElementRecord* loop = chain.loop()) {
    if (!GatherInputValues(*loop, step)) {
      failArithmetic(kFloatOverflow, *loop, true);
      return;
    }
    // The loop runs the rest of the chain as its body; whatever its body
    // and the application did in between is no fault of this element.
    runLoop(*loop);
  }
}

bool ModelRun::runChecked(const PreparedChain& chain, const PreparedStretch& stretch,
                          ElementStep& step) {
  StepScope scope{model_, *services_.random, services_.protocols, *formulas_};
  if (!flagsClear_) ArithmeticTrap::arm();
  flagsClear_ = true;
  for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
    const PreparedElement& prepared = chain.elements()[i];
    ElementRecord& e = *prepared.element;
    if (!GatherInputValues(e, step)) {
      failArithmetic(kFloatOverflow, e, true);
      return false;
    }
    const bool ended = !prepared.step(scope, e, step);
    if (ArithmeticTrap::faulted()) {
      failArithmetic(ArithmeticTrap::fault(), e, false);
      return false;
    }
    if (ended) return false;
  }
  return true;
}

bool ModelRun::runRepeatable(PreparedChain& chain, const PreparedStretch& stretch,
                             ElementStep& step) {
  chain.saveStates(stretch);
  bool clean = true;
  for (std::size_t i = stretch.begin; i < stretch.end && clean; ++i) {
    const PreparedElement& prepared = chain.elements()[i];
    clean = GatherInputValues(*prepared.element, step);
    if (clean) prepared.own(*prepared.element, step);
  }
  if (clean && !ArithmeticTrap::extendedFaulted()) {
    // Only the x87 flags were looked at: an element checked on its own
    // clears the others first.
    flagsClear_ = false;
    return true;
  }
  // Something went wrong somewhere in the stretch (or flags were left from
  // before it): evaluate it again from where it started, element by
  // element and with clean flags, so that the message names the element
  // that failed first and the states stand as that failure left them.
  chain.restoreStates(stretch);
  flagsClear_ = false;
  return runChecked(chain, stretch, step);
}

void ModelRun::failArithmetic(int code, const ElementRecord& e, bool atInput) {
  if (model_.modelStatus() != kModelFailed) {
    const std::string suffix = ru(atInput ? "~ на входе элемента ~" : " в элементе ~");
    model_.setMessage(ArithmeticErrorText(code, suffix + TrimName(e.name)));
  }
  model_.setModelStatus(kModelFailed);
}

void ModelRun::fail(const std::string& message) {
  model_.setMessage(message);
  model_.setModelStatus(kModelFailed);
}

bool ModelRun::recordingActive() const {
  return !services_.research || services_.research->singleRun();
}

bool ModelRun::researchDriven(int level) const {
  return services_.research && level <= services_.research->paramCount();
}

bool ModelRun::chainAsCompiled() const {
  const Real48* compiled = compiledSignals_.data();
  for (const ElementRecord* e = model_.root->elements; e; e = e->next) {
    const std::size_t n = e->signals.size();
    if (std::memcmp(e->signals.data(), compiled, n * sizeof(Real48)) != 0) return false;
    compiled += n;
  }
  return true;
}

bool ModelRun::recompileBody(ElementRecord& loop, int level) {
  ModelRoot& root = *model_.root;
  formulas_->forgetParsedForms();
  // The body's elements are released: the chains prepared from them go.
  for (std::size_t l = std::size_t(level); l < chains_.size(); ++l) chains_[l].forget();
  // A loop entered for the first time, while every signal of the chain still
  // holds what the compile before the run left in it, would be compiled
  // into the very elements it has: the compile reads nothing else that a
  // run changes.
  const bool firstEntry = !entered_[std::size_t(level)];
  entered_[std::size_t(level)] = true;
  if (firstEntry && chainCompiled_ && chainAsCompiled() && KeepLoopBody(model_, &loop)) {
    root.CurrentLevel = std::int16_t(level);
    return true;
  }
  chainCompiled_ = false;
  if (!CompileLoopBody(model_, &loop) || model_.modelStatus() == kModelFailed) return false;
  // The whole chain is resolved as before the run, so the loop levels of its
  // references are counted from the first element.
  root.CurrentLevel = 0;
  const bool resolved = ResolveInputs(model_, root.elements);
  root.CurrentLevel = std::int16_t(level);
  return resolved && model_.modelStatus() != kModelFailed;
}

bool ModelRun::handleEvents() {
  for (;;) {
    const HandledEvent event = services_.events->handleNextEvent();
    if (eventStopsRun(event)) {
      model_.setMessage(ru("Моделирование прервано"));
      model_.setModelStatus(kModelCompiled);
      return false;
    }
    if (event.empty) return true;
  }
}

void ModelRun::runLoop(ElementRecord& loop) {
  ModelRoot& root = *model_.root;
  // An element before the loop has already failed in this walk (an invalid
  // kind goes on to the end of its chain): compiling the body again would
  // cover that failure with success.
  if (root.ModelStatus != kModelRunning) return;
  Real48* slot = loop.state();
  const Real48* p = loop.params();
  const int level = int(nint(p[1]));
  const bool recording = recordingActive();
  root.CurrentLevel = std::int16_t(level);
  if (recording) recorder_->StartFamilyMembers(level);
  slot[0] =
      researchDriven(level) ? (long double)services_.research->current(level) : (long double)p[3];
  if (!recompileBody(loop, level)) return;
  if (recording) {
    recorder_->ResolveFamilyMembers(level);
    if (model_.modelStatus() == kModelFailed) return;
  }
  root.CurrentLevel = std::int16_t(level);
  model_.setModelStatus(kModelRunning);

  if (researchDriven(level)) {
    slot[1] = 0;
    model_.CurrentTime = slot[0];
    model_.LoopValue[std::size_t(level)] = slot[0];
    RunElements(loop.next);
    if (model_.modelStatus() == kModelFailed) return;
    root.CurrentLevel = std::int16_t(level);
    if (!recorder_->RecordOutputs(slot[0], p[1])) return;
    if (!pollEvents()) return;
  } else {
    const long long count = nint(std::fabs((long double)p[2]));
    const bool listForm = p[2] <= 0;
    for (long long k = 1; k <= count; ++k) {
      root.CurrentLevel = std::int16_t(level);
      slot[1] = Real48::whole(k);
      if (listForm) slot[0] = p[std::size_t(2 + k)];
      model_.CurrentTime = slot[0];
      model_.LoopValue[std::size_t(level)] = slot[0];
      RunElements(loop.next);
      if (model_.modelStatus() != kModelRunning) return;
      root.CurrentLevel = std::int16_t(level);
      if (!recorder_->RecordOutputs(slot[0], p[1])) return;
      if (!pollEvents()) return;
      if (loop.nInput > 0) {
        if (GatherInputs(loop)) return;
        if (model_.x != 0) break;
      }
      if (!listForm) slot[0] = slot[0] + p[5];
    }
  }
  if (recording) recorder_->EndFamilyMembers(p[1]);
}

bool ModelHasLoop(ModelContext& model) {
  if (model.root->InnermostLevel >= 1) return true;
  model.setMessage(ru("в модели нет ни одного цикла"));
  model.setModelStatus(kModelFailed);
  return false;
}

bool ModelHasGraph(ModelContext& model, const RunServices& services) {
  if (model.OutputCount >= 1 || services.research) return true;
  model.setMessage(ru("не задано ни одного графика"));
  model.setModelStatus(kModelFailed);
  return false;
}

void RunModel(ModelContext& model, const RunServices& services) {
  ModelRoot& root = *model.root;
  if (!ModelHasLoop(model) || !ModelHasGraph(model, services)) return;
  for (int g = 1; g <= model.OutputCount; ++g)
    model.NextOut[std::size_t(g)] = model.StartOut[std::size_t(g)];
  root.CurrentLevel = 0;
  model.setModelStatus(kModelRunning);
  model.RunActive = true;
  ModelRun run(model, services);
  run.RunElements(root.elements);
  model.RunActive = false;
}

}  // namespace velmo
