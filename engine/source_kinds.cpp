// Time sources, pulse formers, signal analysers and the kinds that write
// into the element their input names.

#include <cmath>

#include "engine/element_step.h"

namespace velmo {

void stepSteps(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  Real48& y = e.state()[0];
  for (int i = 0; i + 1 < e.nParam; i += 2) {
    if (p[i] <= in.t) y = p[i + 1];
  }
}

void stepRamps(ElementRecord& e, const ElementStep& in) {
  const Real48* p = e.params();
  long double y = 0;
  for (int i = 0; i + 1 < e.nParam; i += 2) {
    const long double start = p[i];
    if (!(start <= in.t)) continue;
    const bool nextReached = i + 3 < e.nParam && p[i + 2] <= in.t;
    const long double end = nextReached ? (long double)p[i + 2] : in.t;
    y += p[i + 1] * (end - start);
  }
  e.state()[0] = y;
}

void stepClockTicks(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  if (p[1] > in.t) {
    s[1] = p[1];
  } else if (s[1] <= in.t) {
    if (s[0] == 0) {
      s[0] = 1;
    } else {
      s[1] = s[1] + p[0];
      s[0] = 0;
    }
  } else {
    s[0] = 0;
  }
}

void stepPulseGenerator(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  const long double t = in.t;
  if (t <= p[2]) {
    s[1] = p[2];
  } else if (s[1] + p[1] < t) {
    s[1] = s[1] + p[1];  // a new period; the output holds for this step
  } else if (t - s[1] < p[0]) {
    const long double shape = p[3];
    if (shape == 0) {
      s[0] = 1;
    } else if (shape > 0) {
      s[0] = (t - s[1]) / p[0];
    } else {
      s[0] = 1 - (t - s[1]) / p[0];
    }
  } else {
    s[0] = 0;
  }
}

namespace {

// A pulse of height 1 lasting the duration p0 from the step in which the
// input shows its edge (`edge`, judged on the input and the previous one).
void oneShot(ElementRecord& e, const ElementStep& in, bool edge) {
  Real48* s = e.state();
  if (s[0] != 0) {
    if (s[1] < in.t) {
      s[0] = 0;
      s[1] = in.x;
    }
  } else if (edge) {
    s[0] = 1;
    s[1] = in.t + e.params()[0];
  } else {
    s[1] = in.x;
  }
}

}  // namespace

void stepRisingOneShot(ElementRecord& e, const ElementStep& in) {
  oneShot(e, in, in.x != 0 && e.state()[1] == 0);
}

void stepFallingOneShot(ElementRecord& e, const ElementStep& in) {
  oneShot(e, in, in.x == 0 && e.state()[1] != 0);
}

namespace {

// The previous sample was an extremum: the slope changed its sign there.
bool atExtremum(const Real48* s, long double x) { return (s[1] - s[2]) * (x - s[1]) < 0; }

}  // namespace

void stepSwingMeter(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const long double swing = std::fabs(in.x - s[2]);
  if (swing > s[0]) s[0] = swing;
  if (atExtremum(s, in.x) && (e.params()[0] != 0 || s[1] * s[2] <= 0)) {
    s[0] = std::fabs(s[1] - s[2]);
    s[2] = s[1];
  }
  s[1] = in.x;
}

void stepHalfPeriodMeter(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  if (atExtremum(s, in.x)) {
    s[0] = in.t - s[3];
    s[3] = in.t;
  }
  if (in.x != s[1]) {
    s[2] = s[1];
    s[1] = in.x;
  }
}

void stepLastMaximum(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  if (atExtremum(s, in.x)) {
    s[2] = s[1];
    if (s[1] > in.x) s[0] = s[1];
  }
  s[1] = in.x;
}

void stepLastMinimum(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  if (atExtremum(s, in.x)) {
    s[2] = s[1];
    if (s[1] < in.x) s[0] = s[1];
  }
  s[1] = in.x;
}

void stepSampleHold(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  if (in.in1 == 0) {
    if (s[2] != 0) {
      s[0] = s[1];
      s[2] = 0;
    }
  } else if (s[2] == 0) {
    s[1] = in.in2;
    s[2] = 1;
  }
}

void stepTimeWindow(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  const Real48* p = e.params();
  if (in.x < p[0] || in.x > p[1]) {
    if (s[0] != 0) s[2] = s[0];
    s[0] = 0;
    s[1] = 0;
    return;
  }
  if (s[0] == 0) s[0] = in.t;
  if (2 * (s[0] - s[2]) < in.t - s[0]) s[1] = s[0];
}

void stepThyristor(ElementRecord& e, const ElementStep& in) {
  Real48* s = e.state();
  // The current variable is the element input 2 names; without one the
  // thyristor has no current and stays closed.
  Real48* current = e.nInput >= 2 ? e.inputs[1].value : nullptr;
  const long double r = current ? (long double)*current : 0.0L;
  const long double d = in.in2 - r;
  if (r <= 0) s[1] = 0;
  if (in.in1 > 0 && d > 0) s[1] = 1;
  if (s[1] == 0) {
    s[0] = 0;
    if (current) *current = 0;
  } else {
    s[0] = d;
  }
}

void stepParameterWrite(ElementRecord& e, const ElementStep& in) {
  Real48* target = e.nInput >= 1 ? e.inputs[0].value : nullptr;
  if (target) *target = in.in2;
  e.state()[0] = in.in2;
}

}  // namespace velmo
