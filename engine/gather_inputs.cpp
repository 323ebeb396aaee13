#include "engine/element_step.h"

namespace velmo {

namespace {

// Stores a gathered sum as a real; false when it does not fit.
bool storeReal(long double& target, long double value) {
  bool overflow = false;
  target = Real48::round(value, &overflow);
  return !overflow;
}

}  // namespace

bool GatherInputValues(const ElementRecord& e, ElementStep& step) {
  const int n = e.nInput;
  step.in1 = step.in2 = step.x = 0;
  if (n == 0) return true;
  const InputRef* inputs = e.inputs.data();
  const long double first = *inputs[0].value;
  step.in1 = inputs[0].component < 0 ? -first : first;
  if (n == 1) {
    step.x = step.in1;
    return true;
  }
  // A single real needs no rounding; only sums do, and only they can overflow.
  long double sum = 0;
  for (int i = 1; i < n; ++i) {
    const long double v = *inputs[i].value;
    sum = inputs[i].component > 0 ? sum + v : sum - v;
  }
  bool fits = true;
  if (n == 2) {
    step.in2 = sum;
  } else {
    fits = storeReal(step.in2, sum);
  }
  return storeReal(step.x, step.in1 + step.in2) && fits;
}

}  // namespace velmo
