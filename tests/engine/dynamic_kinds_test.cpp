// Integrating kinds, each row a hand-built element fed with an input series.
// Expected values are hand-computed from the kinds' update rules.

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>

#include "tests/engine/element_fixture.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using test::ElementFixture;
using test::StepFunction;

struct SeriesCase {
  const char* what;
  Kind kind;
  int nState;
  std::vector<long double> params;
  StepFunction step;
  std::vector<long double> inputs;  // input 1, one value per step
  long double h;
  std::vector<double> expected;  // output after each step
  std::vector<long double> initial = {};
};

void PrintTo(const SeriesCase& c, std::ostream* os) { *os << c.what; }

class DynamicKinds : public testing::TestWithParam<SeriesCase> {};

TEST_P(DynamicKinds, FollowTheirRecurrences) {
  const SeriesCase& c = GetParam();
  ElementFixture f(c.kind, c.nState, c.params, c.initial);
  f.addInput();
  const std::vector<double> got = f.run(c.step, c.inputs, c.h);
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], c.expected[i], 1e-10 * std::max(1.0, std::fabs(c.expected[i])))
        << c.what << ", step " << i + 1;
  }
}

using enum Kind;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, DynamicKinds,
    testing::Values(
        // The previous-input slot starts at 0: 0.5h, 1.5h, 2.5h.
        SeriesCase{"INT of a constant", Int, 2, {1, -100, 100}, stepIntegrator, {1, 1, 1}, 0.1,
                   {0.05, 0.15, 0.25}},
        // Lower limit first, then the upper one: with p1 > p2 the upper wins.
        SeriesCase{"INT with crossed limits", Int, 2, {1, 5, 2}, stepIntegrator, {1}, 0.1, {2}},
        SeriesCase{"INT held at its upper limit", Int, 2, {10, -1, 0.3}, stepIntegrator,
                   {1, 1, -1}, 0.1, {0.3, 0.3, 0.3}},
        // W = (p + 1)/(p + 1) passes the input from the first step.
        SeriesCase{"L with m = k", L, 2, {1, 1, 1, 1, 1, 1}, stepTransferFunction, {1, 2, 3},
                   0.1, {1, 2, 3}},
        // W = 1/p^2: z2 is advanced with the z1 of the same step.
        SeriesCase{"L second order", L, 3, {0, 2, 1, 0, 0, 1}, stepTransferFunction, {1, 1, 1},
                   0.1, {0.01, 0.03, 0.06}},
        // First order lag W = 1/(1 + p): z := z + h (x - z).
        SeriesCase{"L first order lag", L, 2, {0, 1, 1, 1, 1}, stepTransferFunction, {1, 1},
                   0.5, {0.5, 0.75}},
        SeriesCase{"L gain", L, 1, {0, 0, 2, 0}, stepTransferFunction, {3}, 0.1, {6}},
        SeriesCase{"L gain over a written A0", L, 1, {0, 0, 2, 4}, stepTransferFunction, {3},
                   0.1, {1.5}},
        // B0 x + B1 (x - previous x)/h.
        SeriesCase{"L proportional-derivative", L, 3, {1, 0, 1, 1}, stepTransferFunction,
                   {1, 1}, 0.1, {11, 1}},
        SeriesCase{"L proportional-derivative over A0", L, 3, {1, 0, 1, 1, 2},
                   stepTransferFunction, {1, 1}, 0.1, {5.5, 0.5}},
        // PI: W = (2p + 1)/p: trapezoidal integral plus 2x.
        SeriesCase{"REG as a PI regulator", Reg, 3, {2, 1, 1, 0, -100, 100},
                   stepLimitedRegulator, {1, 1}, 0.1, {2.05, 2.15}},
        SeriesCase{"REG with equal limits", Reg, 3, {2, 1, 1, 0, 2, 2}, stepLimitedRegulator,
                   {5, -5, 0}, 0.1, {2, 2, 2}},
        // Force 1 against friction 2: (1 + 0)/2 does not move the mass.
        SeriesCase{"FRICT at rest", Frict, 2, {1, 2}, stepFriction, {1, 2, 2}, 0.1, {0, 0, 0}},
        // (10 + 0)/2 - 2 = 3 accelerates mass 1 by 0.3 in a step of 0.1.
        SeriesCase{"FRICT breaking away", Frict, 2, {1, 2}, stepFriction, {10}, 0.1, {0.3}},
        // Moving at 0.1 with no force: friction would reverse it, it stops at 0.
        SeriesCase{"FRICT stopping at zero", Frict, 2, {1, 2}, stepFriction, {0, 0}, 0.1,
                   {0, 0}, {0.1}},
        // tau/h = 1: N = 1, the queue is empty and y keeps s2 (0).
        SeriesCase{"DELAY with N = 1", Delay, 1027, {0.1}, stepDelay, {1, 2, 3}, 0.1, {0, 0, 0}},
        // tau/h = 3: N = 3, the output is the input of two steps before.
        SeriesCase{"DELAY by two steps", Delay, 1027, {0.3}, stepDelay, {1, 2, 3, 4, 5}, 0.1,
                   {0, 0, 1, 2, 3}},
        // 6.28 * 0.159155 < 1, 12.56 * 0.159155 >= 1: fires at a full turn, not at 1.
        SeriesCase{"FID at a full turn", Fid, 2, {1}, stepFrequencyToPulse, {6.28, 6.28, 1.5},
                   1, {0, 1, 0}},
        SeriesCase{"FID scaled", Fid, 2, {2}, stepFrequencyToPulse, {3.15, 1}, 1, {1, 0}}));
// clang-format on

// The steps of L written out for orders 1 to 3 against the general one, for
// every numerator degree, coefficients of 1 and of other values, and after
// the degrees are written over while the run goes on.
TEST(TransferFunctionSteps, FittedStepsAgreeBitForBitWithTheGeneralOne) {
  std::mt19937 random(20261226);
  std::uniform_real_distribution<double> value(-2, 2);
  const auto coefficient = [&] { return random() % 3 == 0 ? 1.0L : (long double)value(random); };
  for (int k = 1; k <= 4; ++k) {
    for (int m = 0; m <= k; ++m) {
      for (int round = 0; round < 4; ++round) {
        std::vector<long double> params = {(long double)m, (long double)k};
        for (int i = 0; i <= m; ++i) params.push_back(round == 0 ? 1.0L : coefficient());
        for (int i = 0; i <= k; ++i) params.push_back(round == 0 ? 1.0L : coefficient());
        params.back() = 1 + std::fabs((double)params.back());  // a leading A that divides
        ElementFixture fitted(L, k + 1, params);
        ElementFixture general(L, k + 1, params);
        Real48& x1 = fitted.addInput();
        Real48& x2 = general.addInput();
        const StepFunction step = TransferFunctionStepFor(fitted.element);
        if (k <= 3) {
          EXPECT_NE(step, &stepTransferFunction) << k << " " << m;
        }
        for (int n = 0; n < 300; ++n) {
          if (n == 200 && m < k) {
            // Written over: one order less (still no less than the
            // numerator's), the same coefficients.
            fitted.element.params()[1] = k - 1;
            general.element.params()[1] = k - 1;
          }
          x1 = x2 = value(random);
          fitted.step(step, 0, 0.01);
          general.step(stepTransferFunction, 0, 0.01);
          for (int i = 0; i <= k; ++i) {
            ASSERT_EQ(std::bit_cast<std::uint64_t>(fitted.s(i).value()),
                      std::bit_cast<std::uint64_t>(general.s(i).value()))
                << "k " << k << " m " << m << " round " << round << " step " << n << " slot " << i;
          }
        }
      }
    }
  }
}

TEST(ResetIntegrator, OutputIsZeroWhileResetAndResumesFromZero) {
  ElementFixture f(Kind::Int0, 2, {1, -100, 100});
  Real48& reset = f.addInput(1, 0);
  Real48& signal = f.addInput(1, 1);
  std::vector<double> out;
  for (int k = 0; k < 4; ++k) {
    reset = (k == 1) ? 1 : 0;
    f.step(stepResetIntegrator, 0, 0.1);
    out.push_back(f.y().value());
  }
  (void)signal;
  // 0.05; reset to 0; then 0 + (1 + 1)/2 * 0.1 = 0.1 and 0.2.
  EXPECT_NEAR(out[0], 0.05, 1e-12);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_NEAR(out[2], 0.1, 1e-12);
  EXPECT_NEAR(out[3], 0.2, 1e-12);
}

TEST(DelayElement, KeepsItsMeanOverOutputAndQueue) {
  ElementFixture f(Kind::Delay, 1027, {0.3});
  f.addInput();
  f.run(stepDelay, {3, 6, 9}, 0.1);
  // y = 3, queue 6, 9: mean over N = 3.
  EXPECT_NEAR(f.s(1).value(), 6.0, 1e-12);
}

TEST(DelayElement, ShiftsOnlyWhenTheTimeHasReachedTheNextShift) {
  // h = tau/2048 is below tau/1024: every second step shifts.
  const long double tau = 1;
  const long double h = tau / 2048;
  ElementFixture f(Kind::Delay, 1027, {tau});
  f.addInput();
  f.run(stepDelay, {1, 2, 3}, h);
  EXPECT_NEAR(f.s(1026).value(), 2 * tau / 1024, 1e-15);
}

}  // namespace
}  // namespace velmo
