// Kinds computed from the present inputs, some with a memory of their own
// last output (hysteresis, backlash, running extremes).

#include <cmath>

#include "engine/element_step.h"

namespace velmo {

namespace {

constexpr long double kSmallestDivisor = 1E-9L;

long double inputValue(const InputRef& ref) {
  const long double v = *ref.value;
  return ref.negated() ? -v : v;
}

}  // namespace

// The output is written to state()[0], as in every kind here; where a kind leaves it unwritten for
// a step, the previous output stays in force.
void stepGain(ElementRecord& e, const ElementStep& in) { e.state()[0] = in.x * e.params()[0]; }

void stepAbsolute(ElementRecord& e, const ElementStep& in) { e.state()[0] = std::fabs(in.x); }

// Input i is scaled by p[i] while there are weights left, and later inputs count unscaled. A
// weight beyond the last input is added as a constant. With parameters 2, 3, 5 and two inputs 1
// and 4 of positive component, the sum is 2 + 12 + 5 = 19.
void stepSum(ElementRecord& e, const ElementStep&) {
  const Real48* p = e.params();
  const int weights = e.nParam;
  const int n = e.nInput;
  long double sum = 0;
  for (int i = 0; i < n; ++i) {
    const InputRef& ref = e.inputs[std::size_t(i)];
    long double v = *ref.value;
    if (i < weights) v *= p[i];
    if (ref.component > 0) {
      sum += v;
    } else {
      sum -= v;
    }
  }
  if (weights > n) sum += p[n];
  e.state()[0] = sum;
}

// The product starts from the factor p[0], so an element without inputs yields p[0] + p[1].
void stepProduct(ElementRecord& e, const ElementStep&) {
  const Real48* p = e.params();
  long double product = p[0];
  for (const InputRef& ref : e.inputs) product *= inputValue(ref);
  e.state()[0] = product + p[1];
}

// While the divisor's magnitude is below kSmallestDivisor the step returns early, so the last
// quotient is held instead of growing without bound.
void stepQuotient(ElementRecord& e, const ElementStep& in) {
  if (std::fabs(in.in2) < kSmallestDivisor) return;
  // in2 already carries the sign written before the divisor; a divisor
  // written with a minus is negated once more, so that the minus leaves the
  // quotient unchanged. A signal number (b:2) is no minus.
  long double d = in.in2;
  if (e.nInput >= 2 && e.inputs[1].negated()) d = -d;
  const Real48* p = e.params();
  e.state()[0] = p[0] * in.in1 / d + p[1];
}

void stepKey(ElementRecord& e, const ElementStep& in) { e.state()[0] = in.in1 > 0 ? in.in2 : 0.0L; }

void stepVectorLength(ElementRecord& e, const ElementStep&) {
  long double sum = 0;
  for (const InputRef& ref : e.inputs) {
    const long double v = *ref.value;
    sum += v * v;
  }
  e.state()[0] = std::sqrt(sum);
}

// The switch is at p[1] exactly: an input equal to it already gives p[2].
void stepRelay(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  e.state()[0] = in.x < p[1] ? p[0] : p[2];
}

// Between p[2] and p[0], both limits included, neither test fires and the previous output stays;
// this is the hysteresis.
void stepRelayHysteresis(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  if (in.x > p[0]) y = p[1];
  if (in.x < p[2]) y = p[3];
}

// The output is kept where none of the tests holds. With p = 2, 1, 5 an input of 3 gives 5,
// falling to 1.5 leaves 5, and only below 1 does the output return to 0.
void stepRelayThreeLevel(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  if (in.x > p[0]) {
    y = p[2];
  } else if (in.x < -p[0]) {
    y = -p[2];
  } else if (std::fabs(in.x) < std::fabs((long double)p[1])) {
    y = 0;
  }
}

// The output moves only when the input drags it along at a distance b. With b = 1 and output 0, an
// input of 3 pulls it to 2, a return to 2 leaves it there, and an input of 0 takes it down to 1.
void stepBacklash(ElementRecord& e, const ElementStep& in) {
  const long double b = e.params()[0];
  Real48& y = e.state()[0];
  if (y > in.x + b) {
    y = in.x + b;
  } else if (y < in.x - b) {
    y = in.x - b;
  }
}

// The limits p[0] and p[2] apply to the input after the gain p[1], not to the input itself.
void stepRestriction(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  y = in.x * p[1];
  if (y < p[0]) y = p[0];
  if (y > p[2]) y = p[2];
}

// The shift by d makes the output start from 0 at the edge of the zone rather than jump: with d =
// 1 an input of 1.5 gives 0.5.
void stepDeadZone(ElementRecord& e, const ElementStep& in) {
  const long double d = e.params()[0];
  Real48& y = e.state()[0];
  if (in.x > d) {
    y = in.x - d;
  } else if (in.x < -d) {
    y = in.x + d;
  } else {
    y = 0;
  }
}

void stepQuantizer(ElementRecord& e, const ElementStep& in) {
  const long double q = e.params()[0];
  const long double half = in.x >= 0 ? q / 2 : -q / 2;
  e.state()[0] = q * std::trunc((in.x + half) / q);
}

// Only samples from p[0] to p[1], both times included, are compared. The comparison is with the
// stored output, so the value in the state before the window opens takes part as well.
void stepRunningMax(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  if (p[0] <= in.t && in.t <= p[1] && in.x > y) y = in.x;
}

void stepRunningMin(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  if (p[0] <= in.t && in.t <= p[1] && in.x < y) y = in.x;
}

void stepSine(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  const long double x = e.nInput == 0 ? in.t : in.x;
  e.state()[0] = p[0] * std::sin(p[1] * x + p[2]);
}

void stepExponent(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  e.state()[0] = p[0] * std::exp(p[1] * in.x) + p[2];
}

void stepLogarithm(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  e.state()[0] = p[0] * std::log(in.x * p[1] + p[2]);
}

void stepArcTangent(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  e.state()[0] = p[0] * std::atan(in.x * p[1]) + p[2];
}

void stepPower(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  const long double x = in.x;
  const long double exponent = p[1];
  if (x == 0) {
    y = 0;
  } else if (x > 0) {
    y = p[0] * std::exp(exponent * std::log(x)) + p[2];
  } else {
    // The logarithm needs a positive argument, so the power is taken of -x and its sign set
    // separately. By default a negative input gives the negative of the power, as for an odd
    // exponent.
    long double v = -p[0] * std::exp(exponent * std::log(-x)) + p[2];
    const bool evenInteger = exponent > 1 && std::fabs(exponent - std::trunc(exponent)) < 1E-6L &&
                             nint(exponent) % 2 == 0;
    // An even whole exponent turns the sign back unless p[3] is nonzero. With p = 1, 2, 0, 0 an
    // input of -3 gives 9; with p[3] = 1 it stays -9.
    if (p[3] == 0 && evenInteger) v = -v;
    y = v;
  }
}

namespace {

// Table points are numbered from 1 here: X(j) = p[2j - 1], Y(j) = p[2j].
struct TablePoints {
  const Real48* p;
  long double X(int j) const { return p[2 * j - 1]; }
  long double Y(int j) const { return p[2 * j]; }
};

// Holds the ordinate of the last point lying strictly before x, so the points must ascend. With
// points (1, 10) and (2, 20), x = 2 still gives 10 and anything above it 20; x before the first
// point gives 10 too.
long double tableSteps(const TablePoints& pts, int count, long double x) {
  long double y = pts.Y(1);
  for (int j = 2; j <= count; ++j) {
    if (!(pts.X(j) < x)) break;
    y = pts.Y(j);
  }
  return y;
}

long double tableLines(const TablePoints& pts, int count, long double x) {
  // Starting with point 2 as the neighbour of point 1 lets an x before the table extend the first
  // segment; beyond the table the last one is extended. For (0, 0) and (2, 4), x = -1 gives -2 and
  // x = 3 gives 6.
  int previous = 2;
  int current = 1;
  while (!(pts.X(current) >= x) && current < count) {
    previous = current;
    current = current + 1;
  }
  const long double xc = pts.X(current);
  const long double xp = pts.X(previous);
  return (pts.Y(current) * (x - xp) + pts.Y(previous) * (xc - x)) / (xc - xp);
}

// Points numbered from 0 here; A and B are stored after the M points, each
// M reals indexed from 0, with B[N + 1] read as 0.
long double tableSpline(const Real48* p, int points, long double x) {
  // For three points, X and Y alternate in p[1] to p[6], A fills p[7] to p[9] and B p[10] to
  // p[12]. Segment i runs from point i - 1 to point i and uses A(i) and B(i).
  const int n = points - 1;
  auto X = [&](int i) -> long double { return p[1 + 2 * i]; };
  auto Y = [&](int i) -> long double { return p[2 + 2 * i]; };
  auto A = [&](int i) -> long double { return p[2 * points + 1 + i]; };
  auto B = [&](int i) -> long double { return i > n ? 0.0L : (long double)p[3 * points + 1 + i]; };
  if (x < X(0)) return Y(0) + A(1) * (x - X(0));
  // Outside the points the curve continues as a straight line. The factor here is the slope of the
  // last cubic at its right end, where B(n + 1) is 0, so the join has no kink.
  if (x > X(n)) return Y(n) + (x - X(n)) * (A(n) + B(n) * (X(n) - X(n - 1)));
  int i = 1;
  while (!(X(i) >= x) && i < n) ++i;
  const long double dx = x - X(i - 1);
  const long double slope = (B(i + 1) - B(i)) * dx / (X(i) - X(i - 1));
  return Y(i - 1) + (A(i) + (B(i) + slope / 3) * dx) * dx;
}

}  // namespace

// p[0], rounded, chooses the interpolation; the rest holds two reals per point for modes 0 and 1
// and four per point for the spline. Another mode leaves the output as it was.
void stepTable(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  const long long mode = nint(p[0]);
  Real48& y = e.state()[0];
  const TablePoints pts{p};
  switch (mode) {
    case 0:
      y = tableSteps(pts, (e.nParam - 1) / 2, in.x);
      break;
    case 1:
      y = tableLines(pts, (e.nParam - 1) / 2, in.x);
      break;
    case 2:
      y = tableSpline(p, (e.nParam - 1) / 4, float(in.x));
      break;
    default:
      break;
  }
}

}  // namespace velmo
