#pragma once
// in1, in2 and x of an element, gathered once before its kind is evaluated:
// the first input with its sign, the signed sum of the others, and the two
// together. Inline because it runs before every element of every step.

#include "engine/element_step.h"

namespace velmo {

namespace gather_detail {

// Stores a gathered sum as a real; false when it does not fit.
inline bool storeReal(long double& target, long double value) {
  double rounded;
  if (Real48::roundQuickly(value, rounded)) {
    target = rounded;
    return true;
  }
  bool overflow = false;
  target = Real48::round(value, &overflow);
  return !overflow;
}

}  // namespace gather_detail

// False when a sum does not fit in a real.
[[gnu::always_inline]] inline bool GatherInputValues(const ElementRecord& e, ElementStep& step) {
  const int n = e.nInput;
  if (n == 0) {
    step.in1 = step.in2 = step.x = 0;
    return true;
  }
  const InputRef* inputs = e.inputs.data();
  const long double first = *inputs[0].value;
  step.in1 = inputs[0].component < 0 ? -first : first;
  if (n == 1) {
    step.in2 = 0;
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
  long double in2 = sum;
  if (n > 2) fits = gather_detail::storeReal(in2, sum);
  step.in2 = in2;
  long double x = 0;
  fits = gather_detail::storeReal(x, step.in1 + step.in2) && fits;
  step.x = x;
  return fits;
}

}  // namespace velmo
