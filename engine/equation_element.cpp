// EQN: the element's value is the root of its equation on [xmin, xmax],
// found by bisection; the equation text sees the element's own value.

#include <cmath>

#include "engine/formula_elements.h"

namespace velmo {

bool FormulaElements::stepEquation(ElementRecord& e) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  long double a = p[0];
  long double b = p[1];
  const long double epsx = p[2];
  const long double epsy = p[3];
  y = a;
  long double f = 0;
  if (!value(e, e.text, f)) return false;
  const int startSign = f < 0 ? -1 : 1;
  while (!(b - a <= epsx) && !(std::fabs(f) <= epsy)) {
    const Real48 middle = (a + b) * 0.5L;
    // With both tolerances at or below 0 and no exact root the interval
    // shrinks until its middle is one of its ends.
    if (middle == a || middle == b) break;
    y = middle;
    if (!value(e, e.text, f)) return false;
    const int sign = f < 0 ? -1 : 1;
    if (sign == startSign) {
      a = y;
    } else {
      b = y;
    }
  }
  return true;
}

}  // namespace velmo
