/*
 * Walks the abscissa from start to end in equal steps, of lg ω for the logarithmic characteristic
 * and of ω otherwise. Each step evaluates W, joins its phase to the previous one and converts the
 * result to the two curve values. The position, the last phase and the overflow flag carry over
 * between steps, so the frequencies must be taken in order.
 */
#include "freq/frequency_sweep.h"

#include <cmath>
#include <numbers>

#include "freq/transfer_function.h"

namespace velmo {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kLn10 = 2.302585092994045684017991454684364208L;

long double lg(long double v) { return std::log(v) / kLn10; }

}  // namespace

FrequencySweep::FrequencySweep(const FreqSettings& settings) : settings_(settings) {
  const bool logarithmic = settings_.Characteristic == kLogAmplitudeAndPhase;
  x0_ = logarithmic ? lg(settings_.StartFrequency) : static_cast<long double>(settings_.StartFrequency);
  x1_ = logarithmic ? lg(settings_.EndFrequency) : static_cast<long double>(settings_.EndFrequency);
  // With the default range, 0.1 to 1000, lg runs from -1 to 3 and the step is 4 / 500 = 0.008.
  delta_ = (static_cast<long double>(x1_) - x0_) / kFreqSteps;
  x_ = x0_;
}

std::optional<FreqPoint> FrequencySweep::step() {
  if (done_) return std::nullopt;
  const bool logarithmic = settings_.Characteristic == kLogAmplitudeAndPhase;
  const long double omega = logarithmic ? std::exp(x_ * kLn10) : static_cast<long double>(x_);
  Complex w = evaluateTransferFunction(arithmetic_, settings_, omega);
  std::optional<FreqPoint> point;
  if (!arithmetic_.FreqOverflow) {
    // Done before pointOf can refuse the point, so a zero modulus still updates the phase history;
    // an overflow leaves it alone.
    w.arg = continuousPhase(w.arg);
    if (x_ >= x0_) point = pointOf(w);
  }
  // Left set, the flag would make evaluateTransferFunction return at once for every later
  // frequency.
  arithmetic_.FreqOverflow = false;
  // Repeated addition gathers rounding error, so the end test allows half a step: from 0 to 500, x
  // = 500 is still computed and 501 > 500.5 ends the sweep.
  x_ += delta_;
  ++frequencies_;
  // The count also ends a range so narrow that its step cannot move x.
  done_ = x_ > x1_ + delta_ / 2 || frequencies_ > kFreqSteps;
  return point;
}

long double FrequencySweep::continuousPhase(long double arg) {
  // After 3.1 an argument of -3.1 differs by 6.2, which rounds to one turn and gives about 3.18.
  if (havePhase_) arg += 2 * kPi * std::round((previousPhase_ - arg) / (2 * kPi));
  havePhase_ = true;
  previousPhase_ = arg;
  return arg;
}

std::optional<FreqPoint> FrequencySweep::pointOf(const Complex& w) const {
  const long double degrees = w.arg * 180 / kPi;
  FreqPoint p{x_.value(), {0, 0}};
  switch (settings_.Characteristic) {
    case kLogAmplitudeAndPhase:
      if (w.mod.value() == 0) return std::nullopt;  // no logarithm of 0
      p.values[0] = static_cast<float>(20 * lg(w.mod));
      p.values[1] = static_cast<float>(degrees);
      break;
    case kAmplitudeAndPhase:
      p.values[0] = static_cast<float>(w.mod.value());
      p.values[1] = static_cast<float>(degrees);
      break;
    default:
      p.values[0] = static_cast<float>(w.re.value());
      p.values[1] = static_cast<float>(w.im.value());
      break;
  }
  return p;
}

std::vector<FreqPoint> FrequencySweep::computeAll(const FreqSettings& settings) {
  FrequencySweep sweep(settings);
  std::vector<FreqPoint> points;
  points.reserve(kFreqSteps + 1);
  while (!sweep.done())
    if (auto p = sweep.step()) points.push_back(*p);
  return points;
}

}  // namespace velmo
