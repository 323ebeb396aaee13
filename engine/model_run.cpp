#include "engine/model_run.h"

#include <cmath>

#include "engine/arithmetic_trap.h"
#include "engine/formula_elements.h"
#include "engine/gather_inputs.h"
#include "engine/kind_codes.h"
#include "engine/output_recorder.h"
#include "engine/protocol_elements.h"
#include "engine/special_kinds.h"
#include "model/compiler.h"
#include "model/element_kinds.h"
#include "model/evaluator.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

// The kind's first name as the kind table stores it (6 characters).
std::string kindName(int code) {
  return code >= 1 && code <= kKindCount ? KindOf(code).name : std::to_string(code);
}

}  // namespace

ModelRun::ModelRun(ModelContext& model, const RunServices& services)
    : model_(model),
      services_(services),
      recorder_(std::make_unique<OutputRecorder>(model, services.research, services.outputs)),
      formulas_(std::make_unique<FormulaElements>(model, services.calculator)) {
  if (!services_.random) services_.random = &ownRandom_;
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
  model_.CurrentTime = model_.LoopValue[level];
  model_.CurrentStep = model_.LoopStep[level];
  ArithmeticTrap::arm();
  ElementStep step;
  step.t = model_.CurrentTime;
  step.h = model_.CurrentStep;
  for (ElementRecord* e = first; e; e = e->next) {
    if (!GatherInputValues(*e, step)) {
      failArithmetic(kFloatOverflow, *e, true);
      return;
    }
    if (e->kind == kind_code::kFor) {
      // The loop runs the rest of the chain as its body; whatever its body
      // and the application did in between is no fault of this element.
      runLoop(*e);
      return;
    }
    const bool ended = !evaluate(*e, step);
    if (ArithmeticTrap::faulted()) {
      failArithmetic(ArithmeticTrap::fault(), *e, false);
      return;
    }
    if (ended) return;
  }
}

bool ModelRun::evaluate(ElementRecord& e, const ElementStep& in) {
  using namespace kind_code;
  switch (e.kind) {
    case kV:
      stepSteps(e, in);
      break;
    case kU:
      stepGain(e, in);
      break;
    case kL:
      stepTransferFunction(e, in);
      break;
    case kAbs:
      stepAbsolute(e, in);
      break;
    case kRelay:
      stepRelay(e, in);
      break;
    case kLuft:
      stepBacklash(e, in);
      break;
    case kMul:
      stepProduct(e, in);
      break;
    case kFid:
      stepFrequencyToPulse(e, in);
      break;
    case kFndAmp:
      stepSwingMeter(e, in);
      break;
    case kFndFre:
      stepHalfPeriodMeter(e, in);
      break;
    case kFdi1:
      stepRisingOneShot(e, in);
      break;
    case kFdi2:
      stepFallingOneShot(e, in);
      break;
    case kFndMax:
      stepLastMaximum(e, in);
      break;
    case kFndMin:
      stepLastMinimum(e, in);
      break;
    case kRestr:
      stepRestriction(e, in);
      break;
    case kRegPio:
      break;
    case kKey:
      stepKey(e, in);
      break;
    case kDiv:
      stepQuotient(e, in);
      break;
    case kTable:
      stepTable(e, in);
      break;
    case kSum:
      stepSum(e, in);
      break;
    case kTact:
      stepClockTicks(e, in);
      break;
    case kCifReg:
      break;
    case kSin:
      stepSine(e, in);
      break;
    case kExp:
      stepExponent(e, in);
      break;
    case kLn:
      stepLogarithm(e, in);
      break;
    case kFrict:
      stepFriction(e, in);
      break;
    case kRelay3:
      stepRelayThreeLevel(e, in);
      break;
    case kRelay2:
      stepRelayHysteresis(e, in);
      break;
    case kReg:
      stepLimitedRegulator(e, in);
      break;
    case kImpuls:
      stepPulseGenerator(e, in);
      break;
    case kFix:
      stepSampleHold(e, in);
      break;
    case kQuant:
      stepQuantizer(e, in);
      break;
    case kMaxIn:
      stepRunningMax(e, in);
      break;
    case kMinIn:
      stepRunningMin(e, in);
      break;
    case kInt:
      stepIntegrator(e, in);
      break;
    case kParam:
      stepParameterWrite(e, in);
      break;
    case kVector:
      stepVectorLength(e, in);
      break;
    case kInt0:
      stepResetIntegrator(e, in);
      break;
    case kInsens:
      stepDeadZone(e, in);
      break;
    case kArctg:
      stepArcTangent(e, in);
      break;
    case kDelay:
      stepDelay(e, in);
      break;
    case kSyncro:
      stepCopyBlock(e, in, model_.root->elements);
      break;
    case kPower:
      stepPower(e, in);
      break;
    case kVl:
      stepRamps(e, in);
      break;
    case kFormula:
      return formulas_->stepFormula(e);
    case kTimReg:
      stepTimeWindow(e, in);
      break;
    case kTirist:
      stepThyristor(e, in);
      break;
    case kRnd:
      stepRandom(e, in, *services_.random);
      break;
    case kEqn:
      return formulas_->stepEquation(e);
    case kGet:
    case kSet:
    case kRobot:
      if (services_.protocols) {
        services_.protocols->step(model_, e, in);
      } else {
        fail(ru("?VODuzid-F-протоколы не подключены, элемент ") + kindName(e.kind));
      }
      break;
    default:
      failInvalidKind(e);
      break;
  }
  return true;
}

void ModelRun::failInvalidKind(const ElementRecord& e) {
  // The rest of the chain is still evaluated once; the loop running it stops.
  model_.setMessage(ru("?VODuzid-F-недопустимый тип элемента: ") + kindName(e.kind));
  model_.setModelStatus(kModelFailed);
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

bool ModelRun::recompileBody(ElementRecord& loop, int level) {
  ModelRoot& root = *model_.root;
  formulas_->forgetParsedForms();
  if (!CompileLoopBody(model_, &loop) || model_.modelStatus() == kModelFailed) return false;
  // The whole chain is resolved as before the run, so the loop levels of its
  // references are counted from the first element.
  root.CurrentLevel = 0;
  const bool resolved = ResolveInputs(model_, root.elements);
  root.CurrentLevel = std::int16_t(level);
  return resolved && model_.modelStatus() != kModelFailed;
}

bool ModelRun::pollEvents() {
  if (!services_.events) return true;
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
      slot[1] = (long double)k;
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
