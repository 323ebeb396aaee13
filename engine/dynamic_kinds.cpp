// Kinds that integrate over model time, one advance per step of the time loop.

#include <cmath>

#include "engine/element_step.h"

namespace velmo {

namespace {

constexpr int kDelayQueue = 1024;
constexpr int kDelayNextShift = 1026;
// The scale of one full turn, as the pulse converter has always used it.
constexpr long double kInverseTwoPi = 0.159155L;

void clampLowerThenUpper(Real48& y, long double lower, long double upper) {
  if (y < lower) y = lower;
  if (y > upper) y = upper;
}

// One step of a transfer function of order k >= 1 in controllable
// canonical form: z1 = s[1] is the highest derivative of the base variable,
// zk = s[k] the base variable itself; a = A0..Ak, b = B0..Bm, m <= k. The
// orders that occur most are written out by the compiler (K = k); K = 0
// takes k at run time. A coefficient of 1 is left out: multiplying or
// dividing by 1 gives exactly the same value, and transfer functions are
// full of ones.
template <int K>
[[gnu::always_inline]] inline void advanceCanonicalForm(Real48* s, const Real48* a,
                                                        const Real48* b, int m, long double x,
                                                        long double h, int order = K) {
  const int k = K > 0 ? K : order;
  auto times = [](long double c, long double v) { return c == 1 ? v : c * v; };
  const long double lead = a[k];
  auto highestDerivative = [&]() {
    long double sum = 0;
    for (int i = 1; i <= k; ++i) sum += times(a[k - i], s[i]);
    const long double difference = x - sum;
    return lead == 1 ? difference : difference / lead;
  };
  s[1] = s[1] + h * highestDerivative();
  for (int i = 2; i <= k; ++i) s[i] = s[i] + h * s[i - 1];
  if (m == 0 && b[0] == 1) {
    // The output is 0 + zk: the stored base variable itself, which needs no
    // rounding (adding it to +0 only turns a -0 into +0).
    s[0] = s[k] == 0 ? Real48() : s[k];
    return;
  }
  long double y = 0;
  if (m == k) {
    y = times(b[k], highestDerivative());
    for (int i = 0; i <= k - 1; ++i) y += times(b[i], s[k - i]);
  } else {
    for (int i = 0; i <= m; ++i) y += times(b[i], s[k - i]);
  }
  s[0] = y;
}

}  // namespace

void stepTransferFunction(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  const int m = int(nint(p[0]));
  const int k = int(nint(p[1]));
  const Real48* b = p + 2;      // B0..Bm
  const Real48* a = p + 3 + m;  // A0..Ak
  const long double h = in.h;
  const long double x = in.x;
  if (k == 0) {
    // A denominator written as a number (L(2/4)) divides the output; one
    // left out reads as 0 and divides nothing.
    const int denominator = 3 + m;
    const long double a0 = denominator < e.nParam ? (long double)p[denominator] : 0.0L;
    long double y;
    if (m == 0) {
      y = b[0] * x;
    } else {
      y = b[0] * x + b[1] * (x - s[1]) / h;
    }
    if (a0 != 0) y = y / a0;
    s[0] = y;
    if (m != 0) {
      s[2] = s[1];
      s[1] = x;
    }
    return;
  }
  switch (k) {
    case 1:
      advanceCanonicalForm<1>(s, a, b, m, x, h);
      break;
    case 2:
      advanceCanonicalForm<2>(s, a, b, m, x, h);
      break;
    case 3:
      advanceCanonicalForm<3>(s, a, b, m, x, h);
      break;
    default:
      advanceCanonicalForm<0>(s, a, b, m, x, h, k);
      break;
  }
}

namespace {

// The degrees are decoded once, when the chain is prepared; a step that
// finds them changed since takes the general way.
template <int K, int M>
void stepTransferFunctionOf(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  if (p[0] != M || p[1] != K) [[unlikely]] {
    stepTransferFunction(e, in);
    return;
  }
  advanceCanonicalForm<K>(e.state(), p + 3 + M, p + 2, M, in.x, in.h);
}

// Row k - 1, column m: the step for order k (1 to 3) and numerator degree m.
constexpr OwnStep kFittedSteps[3][4] = {
    {stepTransferFunctionOf<1, 0>, stepTransferFunctionOf<1, 1>, nullptr, nullptr},
    {stepTransferFunctionOf<2, 0>, stepTransferFunctionOf<2, 1>, stepTransferFunctionOf<2, 2>,
     nullptr},
    {stepTransferFunctionOf<3, 0>, stepTransferFunctionOf<3, 1>, stepTransferFunctionOf<3, 2>,
     stepTransferFunctionOf<3, 3>},
};

}  // namespace

OwnStep TransferFunctionStepFor(const ElementRecord& e) {
  if (e.nParam < 2) return stepTransferFunction;
  const Real48* p = e.params();
  for (int k = 1; k <= 3; ++k) {
    for (int m = 0; m <= k; ++m) {
      if (p[0] == m && p[1] == k) return kFittedSteps[k - 1][m];
    }
  }
  return stepTransferFunction;
}

void stepIntegrator(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  s[0] = s[0] + (in.x + s[1]) * 0.5L * p[0] * in.h;
  s[1] = in.x;
  clampLowerThenUpper(s[0], p[1], p[2]);
}

void stepResetIntegrator(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  s[0] = s[0] + (in.in2 + s[1]) * 0.5L * p[0] * in.h;
  s[1] = in.in2;
  if (in.in1 != 0) s[0] = 0;
  clampLowerThenUpper(s[0], p[1], p[2]);
}

void stepLimitedRegulator(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  const long double r = p[0] / (long double)p[2];
  s[1] = s[1] + ((p[1] - r * p[3]) * (in.x + s[2]) * 0.5L - p[3] * s[1]) * in.h / p[2];
  if (s[1] > p[5]) s[1] = p[5];
  if (s[1] < p[4]) s[1] = p[4];
  s[0] = s[1] + r * in.x;
  if (s[0] > p[5]) s[0] = p[5];
  if (s[0] < p[4]) s[0] = p[4];
  s[2] = in.x;
}

void stepFriction(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  long double v = (in.x + s[1]) * 0.5L;
  s[1] = in.x;
  const long double y = s[0];
  const long double friction = p[1];
  if (y > 0 || (y == 0 && v > friction)) {
    v -= friction;
  } else if (y < 0 || (y == 0 && v < -friction)) {
    v += friction;
  } else {
    return;  // at rest: the force does not overcome the friction
  }
  long double n = y + v * in.h / p[0];
  if (n * y < 0) n = 0;  // the mass stops instead of reversing
  s[0] = n;
}

void stepDelay(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const long double tau = e.params()[0];
  long double n = tau / in.h;
  if (n < 1) {
    n = 1;
  } else if (n > kDelayQueue) {
    n = kDelayQueue;
  }
  const int count = int(nint(n));
  if (s[kDelayNextShift] > in.t) return;
  s[0] = s[2];
  for (int i = 2; i <= count; ++i) s[i] = s[i + 1];
  s[count] = in.x;
  s[kDelayNextShift] = s[kDelayNextShift] + tau / kDelayQueue;
  long double sum = s[0];
  for (int i = 2; i <= kDelayQueue; ++i) sum += s[i];
  s[1] = sum / count;
}

void stepFrequencyToPulse(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  s[0] = 0;
  s[1] = s[1] + in.x * in.h;
  if (std::fabs(s[1] * e.params()[0] * kInverseTwoPi) >= 1) {
    s[0] = 1;
    s[1] = 0;
  }
}

}  // namespace velmo
