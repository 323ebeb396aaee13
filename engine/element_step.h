#pragma once
// What one element sees when it is evaluated: its gathered inputs and the
// clock of the loop whose chain is being walked. Every kind updates only its
// own slots from these, except the few that act on other elements.

#include <cmath>

#include "model/element_record.h"

namespace velmo {

// One value of the step. Each is a real, or the sign-changed copy of one,
// so a double holds it exactly and cheaply; it enters every expression as
// long double, as reals do.
class StepValue {
 public:
  constexpr StepValue() = default;
  StepValue& operator=(long double v) {
    value_ = static_cast<double>(v);
    return *this;
  }
  operator long double() const { return value_; }  // NOLINT: arithmetic in long double

 private:
  double value_ = 0;
};

struct ElementStep {
  StepValue in1;  // first input, with its sign
  StepValue in2;  // signed sum of the further inputs
  StepValue x;    // in1 + in2
  StepValue t;    // CurrentTime
  StepValue h;    // CurrentStep
};

// The integer nearest to v, ties to even (in the default rounding mode).
inline long long nint(long double v) {
#if defined(__x86_64__) && defined(__GNUC__)
  long long n;
  __asm__("fistpll %0" : "=m"(n) : "t"(v) : "st");
  return n;
#else
  return std::llrintl(v);
#endif
}

// The step of a kind that acts on its own element alone.
using OwnStep = void (*)(ElementRecord& e, const ElementStep& in);

// Kinds whose output depends on the history of their input.
void stepTransferFunction(ElementRecord& e, const ElementStep& in);  // L
// The step of L written out for the degrees `e` has (orders 1 to 3), which
// falls back on stepTransferFunction should they change; stepTransferFunction
// itself for the others.
OwnStep TransferFunctionStepFor(const ElementRecord& e);
void stepIntegrator(ElementRecord& e, const ElementStep& in);        // INT
void stepResetIntegrator(ElementRecord& e, const ElementStep& in);   // INT0
void stepLimitedRegulator(ElementRecord& e, const ElementStep& in);  // REG
void stepFriction(ElementRecord& e, const ElementStep& in);          // FRICT
void stepDelay(ElementRecord& e, const ElementStep& in);             // DELAY
void stepFrequencyToPulse(ElementRecord& e, const ElementStep& in);  // FID

// Kinds computed from the present inputs (and their own last output).
void stepGain(ElementRecord& e, const ElementStep& in);             // U
void stepAbsolute(ElementRecord& e, const ElementStep& in);         // ABS
void stepSum(ElementRecord& e, const ElementStep& in);              // SUM
void stepProduct(ElementRecord& e, const ElementStep& in);          // MUL
void stepQuotient(ElementRecord& e, const ElementStep& in);         // DIV
void stepKey(ElementRecord& e, const ElementStep& in);              // KEY
void stepVectorLength(ElementRecord& e, const ElementStep& in);     // VECTOR
void stepRelay(ElementRecord& e, const ElementStep& in);            // RELAY
void stepRelayHysteresis(ElementRecord& e, const ElementStep& in);  // RELAY2
void stepRelayThreeLevel(ElementRecord& e, const ElementStep& in);  // RELAY3
void stepBacklash(ElementRecord& e, const ElementStep& in);         // LUFT
void stepRestriction(ElementRecord& e, const ElementStep& in);      // RESTR
void stepDeadZone(ElementRecord& e, const ElementStep& in);         // INSENS
void stepQuantizer(ElementRecord& e, const ElementStep& in);        // QUANT
void stepRunningMax(ElementRecord& e, const ElementStep& in);       // MAXIN
void stepRunningMin(ElementRecord& e, const ElementStep& in);       // MININ
void stepSine(ElementRecord& e, const ElementStep& in);             // SIN
void stepExponent(ElementRecord& e, const ElementStep& in);         // EXP
void stepLogarithm(ElementRecord& e, const ElementStep& in);        // LN
void stepArcTangent(ElementRecord& e, const ElementStep& in);       // ARCTG
void stepPower(ElementRecord& e, const ElementStep& in);            // POWER
void stepTable(ElementRecord& e, const ElementStep& in);            // TABLE

// Time sources, pulse formers and analysers.
void stepSteps(ElementRecord& e, const ElementStep& in);            // V
void stepRamps(ElementRecord& e, const ElementStep& in);            // VL
void stepClockTicks(ElementRecord& e, const ElementStep& in);       // TACT
void stepPulseGenerator(ElementRecord& e, const ElementStep& in);   // IMPULS
void stepRisingOneShot(ElementRecord& e, const ElementStep& in);    // FDI1
void stepFallingOneShot(ElementRecord& e, const ElementStep& in);   // FDI2
void stepSwingMeter(ElementRecord& e, const ElementStep& in);       // FNDAMP
void stepHalfPeriodMeter(ElementRecord& e, const ElementStep& in);  // FNDFRE
void stepLastMaximum(ElementRecord& e, const ElementStep& in);      // FNDMAX
void stepLastMinimum(ElementRecord& e, const ElementStep& in);      // FNDMIN
void stepSampleHold(ElementRecord& e, const ElementStep& in);       // FIX
void stepTimeWindow(ElementRecord& e, const ElementStep& in);       // TIMREG

// Kinds that write into the element their first (or second) input names.
void stepThyristor(ElementRecord& e, const ElementStep& in);       // TIRIST
void stepParameterWrite(ElementRecord& e, const ElementStep& in);  // PARAM

}  // namespace velmo
