#include "freq/frequency_sweep.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <initializer_list>
#include <numbers>
#include <vector>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Poly = std::initializer_list<double>;
constexpr double kPi = std::numbers::pi;
// Agreement "to single precision": a few units of a float mantissa.
constexpr double kSingleTol = 4 * test::kSingleEpsilon;

FreqSettings makeSettings(Poly num, Poly den, double from = 0.1, double to = 1000,
                          std::int16_t kind = kLogAmplitudeAndPhase) {
  FreqSettings s;
  s.Numerator.fill(0);
  s.Denominator.fill(0);
  int i = 0;
  for (double c : num) s.Numerator[i++] = c;
  i = 0;
  for (double c : den) s.Denominator[i++] = c;
  s.StartFrequency = from;
  s.EndFrequency = to;
  s.Characteristic = kind;
  return s;
}

// The independent reference: W(jω) by Horner's scheme in std::complex.
std::complex<long double> referenceW(const FreqSettings& s, long double omega) {
  const std::complex<long double> jw(0, omega);
  auto poly = [&](const auto& c) {
    std::complex<long double> v = 0;
    for (int i = kFreqCoefficients - 1; i >= 0; --i) v = v * jw + static_cast<long double>(c[i]);
    return v;
  };
  return poly(s.Numerator) / poly(s.Denominator);
}

bool closeToSingle(double actual, double expected) {
  return test::withinTolerance(actual, expected, kSingleTol);
}

// Degrees of a phase reduced by whole turns to the nearest of another.
double sameTurn(double degrees, double reference) {
  return degrees - 360 * std::round((degrees - reference) / 360);
}

// The frequency of a point, rebuilt from its index in the range.
long double omegaOf(const FreqSettings& s, const FreqPoint& p) {
  const bool log = s.Characteristic == kLogAmplitudeAndPhase;
  const long double x0 = log ? std::log10(static_cast<long double>(s.StartFrequency))
                             : static_cast<long double>(s.StartFrequency);
  const long double x1 = log ? std::log10(static_cast<long double>(s.EndFrequency))
                             : static_cast<long double>(s.EndFrequency);
  const long double delta = (x1 - x0) / kFreqSteps;
  const long double x = x0 + std::round((p.x - x0) / delta) * delta;
  return log ? std::pow(10.0L, x) : x;
}

// Checks every point against |W| and arg W of the reference, the phase to
// within whole turns, and that the phase never jumps.
void expectAgreesWithReference(const FreqSettings& s, const std::vector<FreqPoint>& points) {
  ASSERT_FALSE(points.empty());
  double previousPhase = 0;
  for (std::size_t i = 0; i < points.size(); ++i) {
    const FreqPoint& p = points[i];
    const auto w = referenceW(s, omegaOf(s, p));
    const double degrees = static_cast<double>(std::arg(w) * 180 / std::numbers::pi_v<long double>);
    switch (s.Characteristic) {
      case kLogAmplitudeAndPhase:
        EXPECT_TRUE(closeToSingle(p.values[0], static_cast<double>(20 * std::log10(std::abs(w)))))
            << "point " << i << ": " << p.values[0];
        break;
      case kAmplitudeAndPhase:
        EXPECT_TRUE(closeToSingle(p.values[0], static_cast<double>(std::abs(w))))
            << "point " << i << ": " << p.values[0];
        break;
      default:
        EXPECT_TRUE(closeToSingle(p.values[0], static_cast<double>(w.real()))) << "point " << i;
        EXPECT_TRUE(closeToSingle(p.values[1], static_cast<double>(w.imag()))) << "point " << i;
        continue;
    }
    EXPECT_TRUE(closeToSingle(p.values[1], sameTurn(degrees, p.values[1])))
        << "point " << i << ": " << p.values[1] << " vs " << degrees;
    if (i > 0) {
      EXPECT_LT(std::fabs(p.values[1] - previousPhase), 10.0) << "jump at point " << i;
    }
    previousPhase = p.values[1];
  }
}

TEST(FrequencySweepTest, UnitTransferIsFlatOverFourDecades) {
  const FreqSettings s;  // the dialog's initial values: W = 1 from 0.1 to 1000
  const auto points = FrequencySweep::computeAll(s);
  ASSERT_EQ(points.size(), 501u);
  EXPECT_NEAR(points.front().x, -1, kSingleTol);
  EXPECT_NEAR(points.back().x, 3, 3 * kSingleTol);
  EXPECT_NEAR(points[250].x, 1, kSingleTol);
  for (const auto& p : points) {
    EXPECT_EQ(p.values[0], 0.0f);
    EXPECT_EQ(p.values[1], 0.0f);
  }
}

TEST(FrequencySweepTest, IntegratorFallsTwentyDecibelsPerDecadeAtMinusNinety) {
  const FreqSettings s = makeSettings({1}, {0, 1});
  const auto points = FrequencySweep::computeAll(s);
  ASSERT_EQ(points.size(), 501u);
  for (const auto& p : points) {
    EXPECT_TRUE(closeToSingle(p.values[0], -20.0 * p.x)) << p.x << ": " << p.values[0];
    EXPECT_TRUE(closeToSingle(p.values[1], -90.0)) << p.x << ": " << p.values[1];
  }
  expectAgreesWithReference(s, points);
}

TEST(FrequencySweepTest, ThirdOrderPhaseFallsSmoothlyPastMinus180) {
  const FreqSettings s = makeSettings({1}, {1, 2, 2, 1});
  const auto points = FrequencySweep::computeAll(s);
  ASSERT_EQ(points.size(), 501u);
  expectAgreesWithReference(s, points);
  for (std::size_t i = 1; i < points.size(); ++i)
    EXPECT_LT(points[i].values[1], points[i - 1].values[1]) << "point " << i;
  EXPECT_GT(points.front().values[1], -12.0);
  EXPECT_LT(points.back().values[1], -269.0);
  EXPECT_GT(points.back().values[1], -270.0);
}

TEST(FrequencySweepTest, TripleIntegratorStartsAtMinus270) {
  const FreqSettings s = makeSettings({1}, {0, 0, 0, 1});
  const auto points = FrequencySweep::computeAll(s);
  ASSERT_EQ(points.size(), 501u);
  EXPECT_TRUE(closeToSingle(points.front().values[1], -270.0)) << points.front().values[1];
  expectAgreesWithReference(s, points);
}

// Where the larger operand of a sum changes while the arguments lie more than
// half a turn apart, the branch of the larger operand alone would jump a turn.
TEST(FrequencySweepTest, NoJumpWhereTheLargerOperandChanges) {
  const FreqSettings allPass = makeSettings({1, -1}, {1, 1});
  const auto a = FrequencySweep::computeAll(allPass);
  expectAgreesWithReference(allPass, a);
  // −2·atan ω: from −11.4° at ω = 0.1 to almost −180° at ω = 1000.
  EXPECT_NEAR(a.front().values[1], -2 * std::atan(0.1) * 180 / kPi, 1e-4);
  EXPECT_NEAR(a.back().values[1], -2 * std::atan(1000.0) * 180 / kPi, 1e-3);

  const FreqSettings lightlyDamped = makeSettings({1}, {1, 0.01, 0.1, 1});
  expectAgreesWithReference(lightlyDamped, FrequencySweep::computeAll(lightlyDamped));
}

TEST(FrequencySweepTest, NumeratorOfHigherDegreeUsesAllCoefficients) {
  const FreqSettings s = makeSettings({2, 3, 0.5, 0.25}, {1, 4});
  expectAgreesWithReference(s, FrequencySweep::computeAll(s));
}

TEST(FrequencySweepTest, LinearChoicesFromZeroFrequency) {
  const FreqSettings amplitude = makeSettings({1}, {1, 1}, 0, 10, kAmplitudeAndPhase);
  const auto a = FrequencySweep::computeAll(amplitude);
  ASSERT_EQ(a.size(), 501u);
  EXPECT_EQ(a.front().x, 0.0f);
  EXPECT_NEAR(a.back().x, 10, 10 * kSingleTol);
  EXPECT_EQ(a.front().values[0], 1.0f);
  EXPECT_EQ(a.front().values[1], 0.0f);
  expectAgreesWithReference(amplitude, a);

  const FreqSettings plot = makeSettings({1, 0.5}, {1, 1, 1}, 0, 5, kAmplitudePhasePlot);
  const auto p = FrequencySweep::computeAll(plot);
  ASSERT_EQ(p.size(), 501u);
  expectAgreesWithReference(plot, p);
}

TEST(FrequencySweepTest, FrequenciesOutOfRangeGiveNoPoint) {
  // 1/s at ω = 0 divides by zero; the sweep goes on with the next frequency.
  const FreqSettings integrator = makeSettings({1}, {0, 1}, 0, 1, kAmplitudeAndPhase);
  const auto a = FrequencySweep::computeAll(integrator);
  ASSERT_EQ(a.size(), 500u);
  EXPECT_NEAR(a.front().x, 0.002, kSingleTol);
  // s itself overflows from ω = 1e15 on: only the 250 frequencies below remain.
  const FreqSettings wide = makeSettings({1}, {1}, 0, 2e15, kAmplitudeAndPhase);
  EXPECT_EQ(FrequencySweep::computeAll(wide).size(), 250u);
}

TEST(FrequencySweepTest, ZeroModulusHasNoLogarithm) {
  // 1e-25 / 1e14 is below the smallest real and is held as 0.
  const FreqSettings logarithmic = makeSettings({1e-25}, {1e14});
  EXPECT_TRUE(FrequencySweep::computeAll(logarithmic).empty());
  FreqSettings linear = logarithmic;
  linear.Characteristic = kAmplitudeAndPhase;
  const auto points = FrequencySweep::computeAll(linear);
  ASSERT_EQ(points.size(), 501u);
  EXPECT_EQ(points.front().values[0], 0.0f);
}

TEST(FrequencySweepTest, RangeTooNarrowForItsStepStillEnds) {
  // End is one unit above 1e12, the smallest step a real of that size can
  // take; a five-hundredth of it cannot move x at all.
  const FreqSettings s = makeSettings({1}, {1}, 1e12, 1e12 + 1, kAmplitudeAndPhase);
  const auto points = FrequencySweep::computeAll(s);
  EXPECT_EQ(points.size(), 501u);
}

TEST(FrequencySweepTest, StepsOneFrequencyAtATime) {
  FrequencySweep sweep{FreqSettings{}};
  int frequencies = 0;
  while (!sweep.done()) {
    EXPECT_TRUE(sweep.step().has_value());
    ++frequencies;
  }
  EXPECT_EQ(frequencies, 501);
  EXPECT_FALSE(sweep.step().has_value());
}

}  // namespace
}  // namespace velmo
