#include "engine/kind_steps.h"

#include <array>

#include "engine/formula_elements.h"
#include "engine/protocol_elements.h"
#include "engine/special_kinds.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

using OwnStep = void (*)(ElementRecord&, const ElementStep&);

template <OwnStep step>
bool own(StepScope&, ElementRecord& e, const ElementStep& in) {
  step(e, in);
  return true;
}

bool nothing(StepScope&, ElementRecord&, const ElementStep&) { return true; }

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

constexpr KindStep repeatable(KindStepFunction step) { return {step, true}; }
constexpr KindStep once(KindStepFunction step) { return {step, false}; }

// Row k is code k; row 0 (no kind) fails like the codes the engine does not
// run (FLOAD, FLEARN, FDEAL, FTREND). FOR never reaches its row.
constexpr std::array<KindStep, kKindCount + 1> kKindSteps = {
    once(invalidKind),                      // none
    repeatable(own<stepSteps>),             // V
    repeatable(own<stepGain>),              // U
    repeatable(own<stepTransferFunction>),  // L
    repeatable(own<stepAbsolute>),          // ABS
    repeatable(own<stepRelay>),             // RELAY
    repeatable(own<stepBacklash>),          // LUFT
    repeatable(own<stepProduct>),           // MUL
    repeatable(own<stepFrequencyToPulse>),  // FID
    repeatable(own<stepSwingMeter>),        // FNDAMP
    repeatable(own<stepHalfPeriodMeter>),   // FNDFRE
    repeatable(own<stepRisingOneShot>),     // FDI1
    repeatable(own<stepFallingOneShot>),    // FDI2
    repeatable(own<stepLastMaximum>),       // FNDMAX
    repeatable(own<stepLastMinimum>),       // FNDMIN
    repeatable(own<stepRestriction>),       // RESTR
    repeatable(nothing),                    // РЕГПИО
    repeatable(own<stepKey>),               // KEY
    repeatable(own<stepQuotient>),          // DIV
    repeatable(own<stepTable>),             // TABLE
    repeatable(own<stepSum>),               // SUM
    repeatable(own<stepClockTicks>),        // TACT
    repeatable(nothing),                    // ЦИФРЕГ
    repeatable(own<stepSine>),              // SIN
    repeatable(own<stepExponent>),          // EXP
    repeatable(own<stepLogarithm>),         // LN
    repeatable(own<stepFriction>),          // FRICT
    repeatable(own<stepRelayThreeLevel>),   // RELAY3
    repeatable(own<stepRelayHysteresis>),   // RELAY2
    repeatable(own<stepLimitedRegulator>),  // REG
    repeatable(own<stepPulseGenerator>),    // IMPULS
    repeatable(own<stepSampleHold>),        // FIX
    repeatable(own<stepQuantizer>),         // QUANT
    repeatable(own<stepRunningMax>),        // MAXIN
    repeatable(own<stepRunningMin>),        // MININ
    repeatable(own<stepIntegrator>),        // INT
    once(own<stepParameterWrite>),          // PARAM: writes its input's element
    repeatable(own<stepVectorLength>),      // VECTOR
    repeatable(own<stepResetIntegrator>),   // INT0
    once(protocolStep),                     // GET
    once(protocolStep),                     // SET
    once(protocolStep),                     // ROBOT
    repeatable(own<stepDeadZone>),          // INSENS
    repeatable(own<stepArcTangent>),        // ARCTG
    repeatable(own<stepDelay>),             // DELAY
    once(copyBlock),                        // SYNCRO: writes other elements
    repeatable(own<stepPower>),             // POWER
    repeatable(own<stepRamps>),             // VL
    once(formula),                          // =
    repeatable(own<stepTimeWindow>),        // TIMREG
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

std::string KindName(Kind kind) {
  const int code = KindCode(kind);
  return code >= 1 && code <= kKindCount ? KindOf(kind).name : std::to_string(code);
}

}  // namespace velmo
