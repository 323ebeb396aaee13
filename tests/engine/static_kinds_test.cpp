// Static and nonlinear kinds: each row feeds a hand-built element one input
// value per step and checks its output after each step (hand-computed).

#include <gtest/gtest.h>

#include <cmath>

#include "tests/engine/element_fixture.h"

namespace velmo {
namespace {

using test::ElementFixture;
using test::StepFunction;

// One row of the table: inputs and expected run in parallel, one entry per step. initial is the
// output before the first step; it matters for kinds that may keep their output, such as MAXIN
// before its window opens.
struct MapCase {
  const char* what;
  Kind kind;
  std::vector<long double> params;
  StepFunction step;
  std::vector<long double> inputs;
  std::vector<double> expected;
  long double initial = 0;
};

// GoogleTest finds this by argument-dependent lookup and prints the name of the row; without it a
// failing row would be shown as raw bytes.
void PrintTo(const MapCase& c, std::ostream* os) { *os << c.what; }

class StaticKinds : public testing::TestWithParam<MapCase> {};

// One element takes all inputs of a row in turn, so their order matters for kinds with memory.
// LUFT with a gap of 1 shows it: 0.5 leaves the output at 0, 2 pulls it to 1, 1.5 lies within the
// gap and keeps 1, and -1 pushes it to 0. Likewise RELAY3 switches on at 2 and still gives 3 at
// 0.7, because it lets go only below 0.5.
TEST_P(StaticKinds, MapTheirInput) {
  const MapCase& c = GetParam();
  ElementFixture f(c.kind, 1, c.params, {c.initial});
  f.addInput();
  const std::vector<double> got = f.run(c.step, c.inputs, 0.1, 0.5);
  // Fatal on purpose: the loop indexes expected by the size of got.
  ASSERT_EQ(got.size(), c.expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // Absolute for results up to 1 and relative above: 1e-10 for a result of 0.5, but 1e27 for the
    // 1e37 of the running extremes.
    EXPECT_NEAR(got[i], c.expected[i], 1e-10 * std::max(1.0, std::fabs(c.expected[i])))
        << c.what << ", input " << double(c.inputs[i]);
  }
}

using enum Kind;

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, StaticKinds,
    testing::Values(
        MapCase{"U", U, {3}, stepGain, {2, -1}, {6, -3}},
        MapCase{"ABS", Abs, {}, stepAbsolute, {-2, 3}, {2, 3}},
        MapCase{"RELAY at and above its threshold", Relay, {-1, 0, 1}, stepRelay, {-0.1, 0, 5},
                {-1, 1, 1}},
        // Above the upper level and below the lower one at once: the lower wins.
        MapCase{"RELAY2 with overlapping levels", Relay2, {1, 5, 2, -5}, stepRelayHysteresis,
                {1.5}, {-5}},
        MapCase{"RELAY2 hysteresis", Relay2, {1, 5, -1, -5}, stepRelayHysteresis,
                {2, 0, -2, 0}, {5, 5, -5, -5}},
        MapCase{"RELAY3", Relay3, {1, 0.5, 3}, stepRelayThreeLevel, {2, 0.7, 0.2, -2, -0.7},
                {3, 3, 0, -3, -3}},
        MapCase{"LUFT", Luft, {1}, stepBacklash, {0.5, 2, 1.5, -1}, {0, 1, 1, 0}},
        MapCase{"RESTR", Restr, {-1, 2, 1}, stepRestriction, {0.3, 1, -5}, {0.6, 1, -1}},
        MapCase{"INSENS", Insens, {1}, stepDeadZone, {2, -3, 0.5, -1}, {1, -2, 0, 0}},
        // Halves go away from zero.
        MapCase{"QUANT", Quant, {1}, stepQuantizer, {0.5, -0.5, 0.49, 1.49, 2.5, -2.5},
                {1, -1, 0, 1, 3, -3}},
        MapCase{"QUANT of a tenth", Quant, {0.25}, stepQuantizer, {0.3, -0.4}, {0.25, -0.5}},
        // The clock starts at 0.5 and goes up by 0.1: the window [0.65, 0.85]
        // holds the third and fourth steps.
        MapCase{"MAXIN", MaxIn, {0.65, 0.85}, stepRunningMax, {5, 1, 2, 1, 9},
                {-1e37, -1e37, 2, 2, 2}, -1e37},
        MapCase{"MININ", MinIn, {0.65, 0.85}, stepRunningMin, {-5, 3, 2, 1, -9},
                {1e37, 1e37, 2, 1, 1}, 1e37},
        MapCase{"EXP", Exp, {2, 1, 1}, stepExponent, {0, 1}, {3, 2 * std::exp(1.0) + 1}},
        MapCase{"LN", Ln, {2, 1, 1}, stepLogarithm, {0, std::exp(1.0L) - 1}, {0, 2}},
        MapCase{"ARCTG", Arctg, {2, 1, 1}, stepArcTangent, {0, 1}, {1, 1 + M_PI / 2}},
        MapCase{"SIN of its input", Sin, {2, 1, 0}, stepSine, {0.5}, {2 * std::sin(0.5)}},
        MapCase{"POWER even exponent", Power, {1, 2, 0, 0}, stepPower, {-3, 3, 0}, {9, 9, 0}},
        MapCase{"POWER odd rule kept", Power, {1, 2, 0, 1}, stepPower, {-3}, {-9}},
        MapCase{"POWER odd extension", Power, {2, 3, 1, 0}, stepPower, {-2, 2}, {-15, 17}},
        MapCase{"POWER root", Power, {1, 0.5, 0, 0}, stepPower, {4, -4}, {2, -2}},
        MapCase{"TABLE steps", Table, {0, 0, 1, 1, 2, 2, 3}, stepTable, {-5, 1, 1.5, 2, 2.5},
                {1, 1, 2, 2, 3}},
        MapCase{"TABLE lines", Table, {1, 0, 0, 1, 1, 2, 0}, stepTable, {-1, 0.5, 1.5, 3},
                {-1, 0.5, 0.5, -1}},
        // Points on a line have slopes A = 1 and curvatures B = 0.
        MapCase{"TABLE spline on a line", Table, {2, 0, 0, 1, 1, 2, 2, 0, 1, 1, 0, 0, 0},
                stepTable, {-1, 0.5, 1.5, 3}, {-1, 0.5, 1.5, 3}},
        MapCase{"TABLE unknown mode", Table, {3, 0, 1, 1, 2}, stepTable, {0.5}, {7}, 7}));
// clang-format on

TEST(SineElement, UsesTheTimeWithoutInputs) {
  // No input is added, so the argument is the clock, 0.5. The result equals that of the table row
  // which feeds 0.5 as an input.
  ElementFixture f(Kind::Sin, 1, {2, 1, 0});
  f.step(stepSine, 0.5, 0.1);
  EXPECT_NEAR(f.y().value(), 2 * std::sin(0.5), 1e-11);
}

// weights holds one weight per input and then, if there is one more entry, the bias. An input
// without a weight counts with weight 1.
struct SumCase {
  const char* what;
  std::vector<long double> weights;
  double expected;
};

class SumWeights : public testing::TestWithParam<SumCase> {};

TEST_P(SumWeights, WeighInputsThenAddTheBias) {
  const SumCase& c = GetParam();
  ElementFixture f(Kind::Sum, 1, c.weights);
  f.addInput(1, 1.5);  // A
  f.addInput(-1, 2);   // -B
  // With all three parameters this is 2 * 1.5 - 3 * 2 + 5 = 2; with the single weight 2 it is 3 -
  // 2 = 1.
  f.step(stepSum);
  EXPECT_NEAR(f.y().value(), c.expected, 1e-12) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, SumWeights,
                         testing::Values(SumCase{"2A - 3B + 5", {2, 3, 5}, 2},
                                         SumCase{"2A - 3B", {2, 3}, -3},
                                         SumCase{"2A - B", {2}, 1}));
// clang-format on

TEST(ProductElement, MultipliesSignedInputsThenAddsTheOffset) {
  ElementFixture f(Kind::Mul, 1, {2, 1});
  f.addInput(1, 3);
  f.addInput(-1, 4);
  f.step(stepProduct);
  // Factor 2 and offset 1: the minus belongs to the second input, and the offset is added after
  // the product, giving -23.
  EXPECT_NEAR(f.y().value(), 2 * 3 * -4 + 1, 1e-12);
}

TEST(KeyElement, PassesFurtherInputsWhileTheFirstIsPositive) {
  ElementFixture f(Kind::Key, 1, {});
  Real48& gate = f.addInput(1, 1);
  f.addInput(1, 4);
  f.addInput(-1, 1);
  f.step(stepKey);
  // 4 - 1 = 3: the gate only decides and is not part of the sum. At exactly 0 it counts as closed.
  EXPECT_EQ(f.y().value(), 3);
  gate = 0;
  f.step(stepKey);
  EXPECT_EQ(f.y().value(), 0);
}

TEST(VectorElement, IgnoresTheSignsOfItsInputs) {
  ElementFixture f(Kind::Vector, 1, {});
  f.addInput(1, 3);
  f.addInput(-1, 4);
  f.step(stepVectorLength);
  // The root of 9 + 16; squaring drops the minus of the second input.
  EXPECT_EQ(f.y().value(), 5);
}

struct DivCase {
  const char* what;
  int divisorComponent;
  double expected;
};

class Quotient : public testing::TestWithParam<DivCase> {};

// 6 / 3 with factor 1 and offset 0, the divisor written three ways.
TEST_P(Quotient, KeepsTheQuotientForAWrittenMinusOnly) {
  const DivCase& c = GetParam();
  ElementFixture f(Kind::Div, 1, {1, 0});
  f.addInput(1, 6);
  f.addInput(c.divisorComponent, 3);
  // All four rows expect 1 * 6 / 3 + 0 = 2, those with a negative component included, so a minus
  // on the divisor does not turn the result negative.
  f.step(stepQuotient);
  EXPECT_NEAR(f.y().value(), c.expected, 1e-12) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, Quotient,
                         testing::Values(DivCase{"a b", 1, 2}, DivCase{"a -b", -1, 2},
                                         // b:2 is signal 2 of b, not a minus.
                                         DivCase{"a b:2", 3, 2}, DivCase{"a -b:2", -3, 2}));
// clang-format on

TEST(Quotient, KeepsItsOutputForATinyDivisor) {
  // The initial output 7 tells a kept value from a computed one: dividing by 1e-10 would give
  // 6e10, and a reset would give 0.
  ElementFixture f(Kind::Div, 1, {1, 0}, {7});
  f.addInput(1, 6);
  f.addInput(1, 1e-10);
  f.step(stepQuotient);
  EXPECT_EQ(f.y().value(), 7);
}

TEST(SplineTable, FollowsTheCubicOfItsSegment) {
  // Two points (0,0), (1,1) with A = [0, 2], B = [0, 3]: on segment 1
  // y = (A1 + (B1 + (B2 - B1) dx / 3) dx) dx with B2 = 0, at dx = 0.5.
  ElementFixture f(Kind::Table, 1, {2, 0, 0, 1, 1, 0, 2, 0, 3});
  f.addInput(1, 0.5);
  f.step(stepTable);
  // The parameters are the mode, the two points, both A and then both B. Here the bracket is 2 +
  // 2.5 * 0.5 = 3.25, so y = 1.625.
  EXPECT_NEAR(f.y().value(), (2 + (3 - 3 * 0.5 / 3) * 0.5) * 0.5, 1e-12);
}

}  // namespace
}  // namespace velmo
