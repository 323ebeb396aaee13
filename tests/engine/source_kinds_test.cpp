// Time sources, pulse formers, analysers and the kinds that act on other
// elements, on hand-built elements. Steps of 1/8 keep the clock exact.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/gather_inputs.h"
#include "engine/special_kinds.h"
#include "tests/engine/element_fixture.h"

namespace velmo {
namespace {

using test::ElementFixture;
using test::StepFunction;

// A power of two, so each k * kEighth is exact and pulse edges can be compared for equality.
constexpr long double kEighth = 0.125L;

// Outputs of a source without inputs at t = t0, t0 + h, ...
std::vector<double> sourceSeries(ElementFixture& f, StepFunction step, int steps, long double h,
                                 long double t0 = 0) {
  std::vector<double> out;
  // Times are computed from k, not accumulated, so rounding cannot build up. The fixture keeps its
  // slots between calls, so a second series carries on from the state the first one left.
  for (int k = 0; k < steps; ++k) {
    f.step(step, t0 + k * h, h);
    out.push_back(f.y().value());
  }
  return out;
}

TEST(TimeSources, StepsTakeTheLastReachedValue) {
  // Time and value pairs: 1 from t = 0, 5 from t = 2. At t = -1 no time has been reached yet, so
  // the initial output 7 stays.
  ElementFixture f(Kind::V, 1, {0, 1, 2, 5}, {7});
  EXPECT_EQ(sourceSeries(f, stepSteps, 1, 1, -1), (std::vector<double>{7}));
  EXPECT_EQ(sourceSeries(f, stepSteps, 4, 0.5, 1), (std::vector<double>{1, 1, 5, 5}));
}

TEST(TimeSources, RampsAreContinuous) {
  // Pairs of time and slope: slope 1 from t = 0, slope 0 from t = 2.
  ElementFixture f(Kind::Vl, 1, {0, 1, 2, 0});
  EXPECT_EQ(sourceSeries(f, stepRamps, 5, 1, -1), (std::vector<double>{0, 0, 1, 2, 2}));
}

TEST(TimeSources, ClockTicksLastOneStep) {
  ElementFixture f(Kind::Tact, 2, {1, 0.5});
  const std::vector<double> out = sourceSeries(f, stepClockTicks, 24, kEighth);
  for (int k = 0; k < 24; ++k) {
    const bool tick = k == 4 || k == 12 || k == 20;  // t = 0.5, 1.5, 2.5
    EXPECT_EQ(out[std::size_t(k)], tick ? 1 : 0) << "t = " << k * 0.125;
  }
}

TEST(TimeSources, PulseGeneratorHoldsItsOutputWhenAPeriodBegins) {
  // Width 0.375, period 1, start 0.
  ElementFixture f(Kind::Impuls, 2, {0.375, 1, 0, 0});
  // The step that begins a period only keeps the old output. The first pulse is therefore 1 at t =
  // 0.125 and 0.25, but the second, whose period is noticed at 1.125, only at 1.25: t = 1.375 is
  // already the full width past t = 1.
  const std::vector<double> out = sourceSeries(f, stepPulseGenerator, 12, kEighth);
  const std::vector<double> expected{0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 1, 0};
  // t = 1.125 starts the second period and keeps the 0 of t = 1.
  EXPECT_EQ(out, expected);
}

TEST(TimeSources, PulseGeneratorRamps) {
  // The last parameter picks the shape: 1 rises as t / width, -1 falls as 1 - t / width. At t =
  // 0.125 that is 0.25 and 0.75. Both series open with the initial 0, which the step at t = 0
  // keeps.
  ElementFixture rising(Kind::Impuls, 2, {0.5, 1, 0, 1});
  EXPECT_EQ(sourceSeries(rising, stepPulseGenerator, 4, kEighth),
            (std::vector<double>{0, 0.25, 0.5, 0.75}));
  ElementFixture falling(Kind::Impuls, 2, {0.5, 1, 0, -1});
  EXPECT_EQ(sourceSeries(falling, stepPulseGenerator, 4, kEighth),
            (std::vector<double>{0, 0.75, 0.5, 0.25}));
}

TEST(RandomElement, WithoutSpreadIsTheMeanPlusTheSine) {
  ElementFixture f(Kind::Rnd, 1, {1, 0, 1, 2, 1, 0, -10, 10});
  RandomSource random;
  ElementStep in;
  in.t = 0.5;
  stepRandom(f.element, in, random);
  EXPECT_NEAR(f.y().value(), 1 + 2 * std::sin(0.5), 1e-11);
  // The value before limiting is 1 + 2 sin(0.5), about 1.96, so a lower limit of 2.5 becomes the
  // output itself and can be compared exactly.
  f.element.params()[6] = 2.5;  // lower limit
  stepRandom(f.element, in, random);
  EXPECT_EQ(f.y().value(), 2.5);
}

TEST(RandomElement, RepeatsItsSequenceFromAFreshStartAndContinuesItOtherwise) {
  // Each draw builds a new element, so only the RandomSource lives on from one call to the next. A
  // second draw from the same source thus continues the sequence, while a new source repeats it.
  auto draw = [](RandomSource& random, int n) {
    ElementFixture f(Kind::Rnd, 1, {0, 1, 1, 0, 0, 0, -10, 10});
    std::vector<double> out;
    for (int i = 0; i < n; ++i) {
      stepRandom(f.element, ElementStep{}, random);
      out.push_back(f.y().value());
    }
    return out;
  };
  RandomSource first;
  RandomSource second;
  const std::vector<double> a = draw(first, 50);
  EXPECT_EQ(a, draw(second, 50));
  EXPECT_NE(a, draw(first, 50));
  bool negative = false;
  bool positive = false;
  for (double v : a) {
    EXPECT_GE(v, -1);
    EXPECT_LE(v, 1);
    negative |= v < 0;
    positive |= v > 0;
  }
  EXPECT_TRUE(negative && positive);
}

TEST(PulseFormers, RisingOneShotWaitsForTheInputToReturnToZero) {
  ElementFixture f(Kind::Fdi1, 2, {0.25});
  // x refers to the value the element reads, so assigning to it sets the input of the next step.
  Real48& x = f.addInput();
  const std::vector<long double> xs{1, 1, 1, 1, 1, 0, 1, 1};
  std::vector<double> out;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    x = xs[k];
    f.step(stepRisingOneShot, k * kEighth, kEighth);
    out.push_back(f.y().value());
  }
  // Fires at t = 0 until t passes 0.25; fires again after the 0 at t = 0.625.
  EXPECT_EQ(out, (std::vector<double>{1, 1, 1, 0, 0, 0, 1, 1}));
}

TEST(PulseFormers, FallingOneShotFiresWhenTheInputReturnsToZero) {
  ElementFixture f(Kind::Fdi2, 2, {0.125});
  Real48& x = f.addInput();
  // The 0 at the start fires nothing; the fall at t = 0.375 does. At t = 0.5 exactly the width
  // 0.125 has passed and the output is still 1.
  const std::vector<long double> xs{0, 1, 1, 0, 0, 0};
  std::vector<double> out;
  for (std::size_t k = 0; k < xs.size(); ++k) {
    x = xs[k];
    f.step(stepFallingOneShot, k * kEighth, kEighth);
    out.push_back(f.y().value());
  }
  EXPECT_EQ(out, (std::vector<double>{0, 0, 0, 1, 1, 0}));
}

TEST(Analysers, HalfPeriodOfASine) {
  ElementFixture f(Kind::FndFre, 4, {});
  Real48& x = f.addInput();
  const long double h = 1.0L / 64;
  for (int k = 0; k <= 160; ++k) {
    const long double t = k * h;
    x = std::sin(2 * M_PI * t);
    f.step(stepHalfPeriodMeter, t, h);
  }
  // The sine has period 1. Its zeros are seen only at samples, and rounding can move a crossing to
  // the next one, hence a tolerance of one and a half steps.
  EXPECT_NEAR(f.y().value(), 0.5, 1.5 * double(h));
}

TEST(Analysers, LastMaximumAndMinimumOfAnOscillation) {
  // s2 holds the value at the last extremum, recognised one step late: the
  // peak 3 when 2 follows it; the dip 2 before 4 is no maximum, the peak 4 is.
  ElementFixture max(Kind::FndMax, 3, {});
  max.addInput();
  EXPECT_EQ(max.run(stepLastMaximum, {0, 3, 2, 4, 1}, 1), (std::vector<double>{0, 0, 3, 3, 4}));
  ElementFixture min(Kind::FndMin, 3, {});
  min.addInput();
  EXPECT_EQ(min.run(stepLastMinimum, {0, -3, -2, -4, -1}, 1),
            (std::vector<double>{0, 0, -3, -3, -4}));
}

TEST(Analysers, SwingBetweenExtremes) {
  ElementFixture f(Kind::FndAmp, 3, {1});
  f.addInput();
  // The swing follows |x - s2| and is reset to |s1 - s2| at each extremum.
  EXPECT_EQ(f.run(stepSwingMeter, {1, 2, 1, -1}, 1), (std::vector<double>{1, 2, 2, 3}));
}

TEST(Analysers, SampleHoldShowsTheCaptureAfterTheControlFalls) {
  ElementFixture f(Kind::Fix, 3, {});
  Real48& control = f.addInput(1, 1);
  Real48& value = f.addInput(1, 5);
  f.step(stepSampleHold);
  value = 7;
  f.step(stepSampleHold);
  // Nothing shows while the control is up. The 5 was captured at the first step, so the later 7
  // must not replace it.
  EXPECT_EQ(f.y().value(), 0);
  control = 0;
  f.step(stepSampleHold);
  EXPECT_EQ(f.y().value(), 5);
}

TEST(Analysers, TimeWindowRemembersTheEntryTime) {
  ElementFixture f(Kind::TimReg, 3, {0, 1});
  Real48& x = f.addInput(1, 5);
  f.step(stepTimeWindow, 1, 1);
  EXPECT_EQ(f.y().value(), 0);
  x = 0.5;
  f.step(stepTimeWindow, 2, 1);
  EXPECT_EQ(f.y().value(), 2);
  f.step(stepTimeWindow, 7, 1);  // 2 (2 - 0) < 7 - 2: the entry becomes s1
  EXPECT_EQ(f.s(1).value(), 2);
  x = 3;
  f.step(stepTimeWindow, 8, 1);
  EXPECT_EQ(f.y().value(), 0);
  EXPECT_EQ(f.s(2).value(), 2);
}

TEST(Thyristor, WithoutAGatePulseForcesItsCurrentToZero) {
  ElementFixture f(Kind::Tirist, 2, {});
  Real48& gate = f.addInput(1, 0);
  Real48& current = f.addInput(1, 3);
  f.addInput(1, 5);
  f.step(stepThyristor);
  EXPECT_EQ(f.y().value(), 0);
  // The step writes through its second input: the 3 stored there is overwritten, not just read as
  // 0.
  EXPECT_EQ(current.value(), 0);
  gate = 1;
  f.step(stepThyristor);  // fired with voltage 5
  EXPECT_EQ(f.y().value(), 5);
  EXPECT_EQ(f.s(1).value(), 1);
}

TEST(Thyristor, WithASingleInputHasNoCurrentToWrite) {
  ElementFixture f(Kind::Tirist, 2, {});
  f.addInput(1, 1);
  f.step(stepThyristor);
  // The gate is on, yet the output stays 0: the step has to check how many inputs exist before
  // using the current.
  EXPECT_EQ(f.y().value(), 0);
}

TEST(ParameterWrite, SetsTheRealItsFirstInputNames) {
  ElementFixture f(Kind::Param, 1, {});
  Real48& target = f.addInput(1, 9);
  f.addInput(1, 2);
  f.addInput(-1, 0.5);
  f.step(stepParameterWrite);
  // The inputs after the first are summed with their signs, 2 - 0.5 = 1.5; the old 9 of the target
  // plays no part.
  EXPECT_EQ(target.value(), 1.5);
  EXPECT_EQ(f.y().value(), 1.5);
}

TEST(ParameterWrite, IgnoresAnUnresolvedTarget) {
  ElementFixture f(Kind::Param, 1, {});
  f.addInput(1, 9);
  f.element.inputs[0].value = nullptr;
  f.element.nInput = 1;
  // in1 would read the target: gather from a stand-in, then drop the target.
  ElementStep in;
  // The step is called directly with in2 filled in by hand. The output still takes the 4 although
  // there is no real to write it to.
  in.in2 = 4;
  stepParameterWrite(f.element, in);
  EXPECT_EQ(f.y().value(), 4);
}

struct CopyCase {
  const char* what;
  long double count;
  int sourceSlot;
  std::vector<double> destination;
};

class BlockCopy : public testing::TestWithParam<CopyCase> {};

// Source element: slots 1, 2, 3; destination: two slots; the copy never
// runs past the end of either.
TEST_P(BlockCopy, CopiesAtMostWhatBothElementsHold) {
  const CopyCase& c = GetParam();
  ElementFixture source(Kind::U, 3, {}, {1, 2, 3});
  // One signal and one parameter make up the two slots: signals holds the parameters after the
  // signals, and a copy may run from one into the other.
  ElementFixture destination(Kind::U, 1, {0});
  ElementFixture copy(Kind::Syncro, 0, {c.count});
  // The step gets the head of this chain and looks there for the elements that own the two
  // addresses, so source and destination must both be linked before it runs.
  source.element.next = &destination.element;
  destination.element.next = &copy.element;
  copy.addInput(1, 1);
  copy.addInputFrom(source.element.signals[std::size_t(c.sourceSlot)]);
  copy.addInputFrom(destination.element.signals[0]);
  ElementStep in;
  GatherInputValues(copy.element, in);
  stepCopyBlock(copy.element, in, &source.element);
  std::vector<double> got;
  for (const Real48& r : destination.element.signals) got.push_back(r.value());
  EXPECT_EQ(got, c.destination) << c.what;
}

// Ten reals from slot 2 shrink to the one left in the source, and three from slot 0 to the two the
// destination holds. The count 1e30 fits no 64-bit integer, so it has to be limited while it is
// still a real.
INSTANTIATE_TEST_SUITE_P(Table, BlockCopy,
                         testing::Values(CopyCase{"one real", 1, 0, {1, 0}},
                                         CopyCase{"exactly both", 2, 1, {2, 3}},
                                         CopyCase{"more than the source holds", 10, 2, {3, 0}},
                                         CopyCase{"more than the destination holds", 3, 0, {1, 2}},
                                         CopyCase{"a huge count", 1e30, 0, {1, 2}},
                                         CopyCase{"none", 0, 0, {0, 0}}));

TEST(BlockCopy, CopiesNothingWithoutTrigger) {
  ElementFixture source(Kind::U, 1, {}, {5});
  ElementFixture copy(Kind::Syncro, 0, {1});
  source.element.next = &copy.element;
  copy.addInput(1, 0);
  copy.addInputFrom(source.element.signals[0]);
  Real48& target = copy.addInput(1, 9);  // not in the chain: nothing may be written
  ElementStep in;
  GatherInputValues(copy.element, in);
  stepCopyBlock(copy.element, in, &source.element);
  EXPECT_EQ(target.value(), 9);
  // With the trigger on, the inputs are gathered again so that the step sees the new value.
  copy.source(0) = 1;
  GatherInputValues(copy.element, in);
  stepCopyBlock(copy.element, in, &source.element);
  EXPECT_EQ(target.value(), 9);  // a destination outside every element takes nothing
}

}  // namespace
}  // namespace velmo
