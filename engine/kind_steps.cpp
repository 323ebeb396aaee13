#include "engine/kind_steps.h"

#include <array>

#include "engine/formula_elements.h"
#include "engine/protocol_elements.h"
#include "engine/special_kinds.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

template <OwnStep step>
bool own(StepScope&, ElementRecord& e, const ElementStep& in) {
  step(e, in);
  return true;
}

void doNothing(ElementRecord&, const ElementStep&) {}

bool invalidKind(StepScope& scope, ElementRecord& e, const ElementStep&) {
  // The rest of the chain is still evaluated once; the loop running it stops.
  scope.model.setMessage(ru("?VODuzid-F-недопустимый тип элемента: ") + KindName(e.kind));
  scope.model.setModelStatus(kModelFailed);
  return true;
}

bool protocolStep(StepScope& scope, ElementRecord& e, const ElementStep& in) {
  if (scope.protocols) {
    scope.protocols->step(scope.model, e, in);
  } else {
    scope.model.setMessage(ru("?VODuzid-F-протоколы не подключены, элемент ") + KindName(e.kind));
    scope.model.setModelStatus(kModelFailed);
  }
  return true;
}

bool formula(StepScope& scope, ElementRecord& e, const ElementStep&) {
  return scope.formulas.stepFormula(e);
}

bool equation(StepScope& scope, ElementRecord& e, const ElementStep&) {
  return scope.formulas.stepEquation(e);
}

bool copyBlock(StepScope& scope, ElementRecord& e, const ElementStep& in) {
  stepCopyBlock(e, in, scope.model.root->elements);
  return true;
}

bool random(StepScope& scope, ElementRecord& e, const ElementStep& in) {
  stepRandom(e, in, scope.random);
  return true;
}

template <OwnStep step>
constexpr KindStep repeatable() {
  return {own<step>, step, true};
}
template <OwnStep step, OwnStep (*fitted)(const ElementRecord&)>
constexpr KindStep repeatableFitted() {
  return {own<step>, step, true, fitted};
}
constexpr KindStep once(KindStepFunction step) { return {step, nullptr, false}; }

// Row k is code k; row 0 (no kind) fails like the codes the engine does not
// run (FLOAD, FLEARN, FDEAL, FTREND). FOR never reaches its row.
constexpr std::array<KindStep, kKindCount + 1> kKindSteps = {
    once(invalidKind),                      // none
    repeatable<stepSteps>(),             // V
    repeatable<stepGain>(),              // U
    repeatableFitted<stepTransferFunction, TransferFunctionStepFor>(),  // L
    repeatable<stepAbsolute>(),          // ABS
    repeatable<stepRelay>(),             // RELAY
    repeatable<stepBacklash>(),          // LUFT
    repeatable<stepProduct>(),           // MUL
    repeatable<stepFrequencyToPulse>(),  // FID
    repeatable<stepSwingMeter>(),        // FNDAMP
    repeatable<stepHalfPeriodMeter>(),   // FNDFRE
    repeatable<stepRisingOneShot>(),     // FDI1
    repeatable<stepFallingOneShot>(),    // FDI2
    repeatable<stepLastMaximum>(),       // FNDMAX
    repeatable<stepLastMinimum>(),       // FNDMIN
    repeatable<stepRestriction>(),       // RESTR
    repeatable<doNothing>(),                    // РЕГПИО
    repeatable<stepKey>(),               // KEY
    repeatable<stepQuotient>(),          // DIV
    repeatable<stepTable>(),             // TABLE
    repeatable<stepSum>(),               // SUM
    repeatable<stepClockTicks>(),        // TACT
    repeatable<doNothing>(),                    // ЦИФРЕГ
    repeatable<stepSine>(),              // SIN
    repeatable<stepExponent>(),          // EXP
    repeatable<stepLogarithm>(),         // LN
    repeatable<stepFriction>(),          // FRICT
    repeatable<stepRelayThreeLevel>(),   // RELAY3
    repeatable<stepRelayHysteresis>(),   // RELAY2
    repeatable<stepLimitedRegulator>(),  // REG
    repeatable<stepPulseGenerator>(),    // IMPULS
    repeatable<stepSampleHold>(),        // FIX
    repeatable<stepQuantizer>(),         // QUANT
    repeatable<stepRunningMax>(),        // MAXIN
    repeatable<stepRunningMin>(),        // MININ
    repeatable<stepIntegrator>(),        // INT
    once(own<stepParameterWrite>),          // PARAM: writes its input's element
    repeatable<stepVectorLength>(),      // VECTOR
    repeatable<stepResetIntegrator>(),   // INT0
    once(protocolStep),                     // GET
    once(protocolStep),                     // SET
    once(protocolStep),                     // ROBOT
    repeatable<stepDeadZone>(),          // INSENS
    repeatable<stepArcTangent>(),        // ARCTG
    repeatable<stepDelay>(),             // DELAY
    once(copyBlock),                        // SYNCRO: writes other elements
    repeatable<stepPower>(),             // POWER
    repeatable<stepRamps>(),             // VL
    once(formula),                          // =
    repeatable<stepTimeWindow>(),        // TIMREG
    once(invalidKind),                      // FOR: run by the chain walk
    once(invalidKind),                      // FLOAD
    once(invalidKind),                      // FLEARN
    once(invalidKind),                      // FDEAL
    once(invalidKind),                      // FTREND
    once(own<stepThyristor>),               // TIRIST: writes its input's element
    once(random),                           // RND: draws from the generator
    once(equation),                         // EQN
};
static_assert(kKindSteps.size() == kKindCount + 1, "one step per kind of the kind table");

}  // namespace

const KindStep& KindStepOf(Kind kind) {
  const int code = KindCode(kind);
  return kKindSteps[code >= 1 && code <= kKindCount ? std::size_t(code) : 0];
}

OwnStep OwnStepFor(const ElementRecord& e) {
  const KindStep& kind = KindStepOf(e.kind);
  return kind.ownFor ? kind.ownFor(e) : kind.own;
}

std::string KindName(Kind kind) {
  const int code = KindCode(kind);
  return code >= 1 && code <= kKindCount ? KindOf(kind).name : std::to_string(code);
}

}  // namespace velmo
