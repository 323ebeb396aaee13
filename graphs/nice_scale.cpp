#include "graphs/nice_scale.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

namespace velmo {

NormalizedValue NormalizeScale(float x, float lo, float hi) {
  NormalizedValue result{x, 1.0f};
  // Dividing an infinity never brings it into the decade.
  if (x == 0.0f || !std::isfinite(x)) return result;
  while (std::fabs(result.Value) > hi) {
    result.Factor = result.Factor * 10.0f;
    result.Value = result.Value / 10.0f;
  }
  while (std::fabs(result.Value) < lo) {
    result.Factor = result.Factor * 0.1f;
    result.Value = result.Value / 0.1f;
  }
  return result;
}

namespace {

// Where a walk of single-precision steps stopped.
struct Walk {
  float x = 0;
  std::int64_t steps = 0;
  bool endless = false;  // the step no longer moves the value: it never ends
};

// How many steps from x on (x and next = x +- step being its first step)
// are known to move by exactly next - x: as long as each step's exact result
// stays in the binade of x, single precision rounds it on one grid of ulps,
// so every step rounds alike. A step of an exact half ulp rounds to even,
// which keeps alike only when the rounded step is an even number of ulps.
std::int64_t UniformSteps(float x, float next, float step, bool up) {
  if (!std::isnormal(x) || !std::isnormal(next) || std::signbit(x) != std::signbit(next)) return 0;
  const int e = std::ilogb(x);
  if (std::ilogb(next) != e) return 0;
  const double low = std::ldexp(1.0, e);
  const double high = std::ldexp(1.0, e + 1);
  const double ulp = std::ldexp(1.0, e - (FLT_MANT_DIG - 1));
  const double s = step;
  const double moved = std::fabs(static_cast<double>(next) - static_cast<double>(x));
  const double inUlps = s / ulp;
  if (inUlps - std::floor(inUlps) == 0.5 && std::fmod(moved / ulp, 2.0) != 0.0) return 0;
  const double magnitude = std::fabs(static_cast<double>(x));
  const bool growing = (x > 0) == up;
  const double room = growing ? high - magnitude - s : magnitude - s - low;
  if (room < 0) return 0;
  // Point j's exact successor lies within the binade for every j below this.
  const double count = std::floor(room / moved);
  return count > 1e15 ? std::int64_t{1000000000000000} : static_cast<std::int64_t>(count);
}

// x := x + step (up) or x - step while holds(x), in single precision, as
// the plain loop would go, but crossing each binade in one move.
template <class Holds>
Walk RunWalk(float x, float step, bool up, Holds holds) {
  Walk walk;
  // Each round takes at least one step or crosses a binade; a finite walk
  // needs far fewer rounds than this.
  for (int round = 0; round < 100000; ++round) {
    if (!holds(x)) {
      walk.x = x;
      return walk;
    }
    const float next = up ? x + step : x - step;
    if (next == x) break;
    const std::int64_t uniform = UniformSteps(x, next, step, up);
    if (uniform < 2) {
      x = next;
      ++walk.steps;
      continue;
    }
    const double origin = x;
    const double delta = static_cast<double>(next) - origin;
    // Exact: every such point is a single on the binade's grid.
    auto at = [&](std::int64_t j) { return static_cast<float>(origin + static_cast<double>(j) * delta); };
    if (holds(at(uniform))) {
      x = at(uniform);
      walk.steps += uniform;
      continue;
    }
    std::int64_t held = 0;  // holds(at(held)), !holds(at(failed))
    std::int64_t failed = uniform;
    while (failed - held > 1) {
      const std::int64_t middle = held + (failed - held) / 2;
      (holds(at(middle)) ? held : failed) = middle;
    }
    walk.x = at(failed);
    walk.steps += failed;
    return walk;
  }
  walk.x = x;
  walk.endless = true;
  return walk;
}

// The round step for a range: (High - Low) / MaxDiv brought into 1..10,
// raised to 1, 2, 5 or 10, times its factor.
template <class Real, class Normalize>
Real RoundStep(Real span, int maxDiv, Normalize normalize) {
  const auto [value, factor] = normalize(span / static_cast<Real>(maxDiv));
  Real s = value;
  if (s != std::trunc(s)) s = std::trunc(s) + 1;
  if (s > 5) {
    s = 10;
  } else if (s > 2) {
    s = 5;
  }
  return s * factor;
}

struct WideNormalized {
  long double Value;
  long double Factor;
};

WideNormalized NormalizeWide(long double x) {
  WideNormalized result{x, 1.0L};
  while (std::fabs(result.Value) > 10) {
    result.Factor *= 10;
    result.Value /= 10;
  }
  while (std::fabs(result.Value) < 1) {
    result.Factor /= 10;
    result.Value *= 10;
  }
  return result;
}

float ToFiniteSingle(long double v) {
  return static_cast<float>(std::clamp<long double>(v, -FLT_MAX, FLT_MAX));
}

// For a range on which the walk never ends: the multiples of a step chosen
// from the exact span that enclose the range.
void EncloseRange(int maxDiv, float& high, float& low, float& step, int& divisions) {
  const long double span = static_cast<long double>(high) - static_cast<long double>(low);
  if (!std::isfinite(span) || span <= 0) {
    step = 0;
    divisions = 0;
    return;
  }
  long double wideStep = RoundStep<long double>(span, maxDiv, NormalizeWide);
  const long double bottom = std::floor(low / wideStep) * wideStep;
  const long double top = std::ceil(high / wideStep) * wideStep;
  divisions = static_cast<int>(std::llround((top - bottom) / wideStep));
  if (maxDiv == 1) {
    divisions = 1;
    wideStep = top - bottom;
  }
  step = ToFiniteSingle(wideStep);
  high = std::max(high, ToFiniteSingle(top));
  low = std::min(low, ToFiniteSingle(bottom));
}

}  // namespace

void NiceScale(int /*MinDiv*/, int MaxDiv, float& High, float& Low, float& Step, int& Divisions) {
  if (High <= Low) {
    Step = 0;
    Divisions = 0;
    return;
  }
  if (MaxDiv < 1) MaxDiv = 1;
  const float step =
      RoundStep<float>(High - Low, MaxDiv, [](float s) { return NormalizeScale(s, 1.0f, 10.0f); });
  const float eps = 0.01f * step;
  const float high = High;
  const float low = Low;
  auto belowHigh = [&](float top) { return top + eps < high; };
  auto aboveLow = [&](float bottom) { return bottom - eps > low; };

  float top = 0;
  float bottom = 0;
  std::int64_t count = 0;
  bool endless = false;
  if (low < 0 && 0 < high) {
    const Walk up = RunWalk(0.0f, step, true, belowHigh);
    const Walk down = RunWalk(0.0f, step, false, aboveLow);
    top = up.x;
    bottom = down.x;
    count = up.steps + down.steps;
    endless = up.endless || down.endless;
  } else if (low >= 0) {
    const Walk down = RunWalk(std::trunc(low) + 1.0f, step, false, aboveLow);
    bottom = down.x;
    if (low - 0.1f * step < 0) bottom = 0;
    const Walk up = RunWalk(bottom, step, true, belowHigh);
    top = up.x;
    count = up.steps;
    endless = down.endless || up.endless;
  } else {
    const Walk up = RunWalk(std::trunc(high), step, true, belowHigh);
    top = up.x;
    if (high + 0.1f * step > 0) top = 0;
    const Walk down = RunWalk(top, step, false, aboveLow);
    bottom = down.x;
    count = down.steps;
    endless = up.endless || down.endless;
  }
  if (endless) {
    EncloseRange(MaxDiv, High, Low, Step, Divisions);
    return;
  }
  Step = step;
  if (MaxDiv == 1) {
    count = 1;
    Step = top - bottom;
  }
  Divisions = static_cast<int>(std::min<std::int64_t>(count, std::numeric_limits<int>::max()));
  if (top > High) High = top;
  if (bottom < Low) Low = bottom;
}

}  // namespace velmo
