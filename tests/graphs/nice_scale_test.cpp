#include "graphs/nice_scale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <random>

namespace velmo {
namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

struct Scale {
  float high, low, step;
  int divisions;
};

Scale nice(float low, float high, int maxDiv) {
  Scale r{high, low, -1, -1};
  NiceScale(1, maxDiv, r.high, r.low, r.step, r.divisions);
  return r;
}

// The rule taken word by word, one single-precision step at a time, giving
// up (no result) after `budget` steps of a walk.
std::optional<Scale> literalNice(float low, float high, int maxDiv, std::int64_t budget) {
  if (high <= low) return Scale{high, low, 0, 0};
  if (maxDiv < 1) maxDiv = 1;
  float s = (high - low) / static_cast<float>(maxDiv);
  float f = 1;
  if (!std::isfinite(s)) return std::nullopt;  // the division by 10 never ends
  while (std::fabs(s) > 10) f = f * 10.0f, s = s / 10.0f;
  while (std::fabs(s) < 1) f = f * 0.1f, s = s / 0.1f;
  if (s != std::trunc(s)) s = std::trunc(s) + 1;
  s = s > 5 ? 10.0f : s > 2 ? 5.0f : s;
  const float step = s * f;
  const float eps = 0.01f * step;
  std::int64_t n = 0, taken = 0;
  float top, bottom;
  auto up = [&](float& x, bool count) {
    while (x + eps < high) {
      if (++taken > budget) return false;
      x = x + step;
      n += count;
    }
    return true;
  };
  auto down = [&](float& x, bool count) {
    while (x - eps > low) {
      if (++taken > budget) return false;
      x = x - step;
      n += count;
    }
    return true;
  };
  if (low < 0 && 0 < high) {
    top = 0, bottom = 0;
    if (!up(top, true) || !down(bottom, true)) return std::nullopt;
  } else if (low >= 0) {
    bottom = std::trunc(low) + 1;
    if (!down(bottom, false)) return std::nullopt;
    if (low - 0.1f * step < 0) bottom = 0;
    top = bottom;
    if (!up(top, true)) return std::nullopt;
  } else {
    top = std::trunc(high);
    if (!up(top, false)) return std::nullopt;
    if (high + 0.1f * step > 0) top = 0;
    bottom = top;
    if (!down(bottom, true)) return std::nullopt;
  }
  float outStep = step;
  if (maxDiv == 1) n = 1, outStep = top - bottom;
  return Scale{top > high ? top : high, bottom < low ? bottom : low, outStep, static_cast<int>(n)};
}

void expectSame(const Scale& got, const Scale& want, float low, float high, int maxDiv) {
  SCOPED_TRACE(testing::Message() << "low " << low << " high " << high << " maxDiv " << maxDiv);
  EXPECT_EQ(bits(got.high), bits(want.high));
  EXPECT_EQ(bits(got.low), bits(want.low));
  EXPECT_EQ(bits(got.step), bits(want.step));
  EXPECT_EQ(got.divisions, want.divisions);
}

TEST(NormalizeScale, BringsTheValueIntoTheDecadeWithItsFactor) {
  struct Case {
    float x, lo, hi, value, factor;
  };
  // Expected values are the single-precision quotients the loops produce.
  for (const Case c : {Case{12000.0f, 0.1f, 10.0f, 12000.0f / 10 / 10 / 10 / 10, 10000.0f},
                       Case{-250.0f, 1.0f, 10.0f, -2.5f, 100.0f},
                       Case{0.05f, 1.0f, 10.0f, 0.05f / 0.1f / 0.1f, 0.1f * 0.1f},
                       Case{7.0f, 1.0f, 10.0f, 7.0f, 1.0f}, Case{0.0f, 1.0f, 10.0f, 0.0f, 1.0f}}) {
    const NormalizedValue n = NormalizeScale(c.x, c.lo, c.hi);
    EXPECT_EQ(bits(n.Value), bits(c.value)) << c.x;
    EXPECT_EQ(bits(n.Factor), bits(c.factor)) << c.x;
  }
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_EQ(NormalizeScale(inf, 1, 10).Factor, 1.0f);
  EXPECT_EQ(NormalizeScale(-inf, 1, 10).Value, -inf);
}

TEST(NiceScale, RoundStepsAndBoundsOfTheThreeKindsOfRange) {
  struct Case {
    float low, high;
    int maxDiv;
    float wantLow, wantHigh, wantStep;
    int wantDivisions;
  };
  // Worked by hand from the rule.
  for (const Case c : {
           Case{0.3f, 7.2f, 8, 0, 8, 1, 8},     // the documented example
           Case{-3.5f, 7.2f, 8, -4, 8, 2, 6},   // across zero: 0..8 up, 0..-4 down
           Case{-7.2f, -0.3f, 8, -8, 0, 1, 8},  // below zero: the top is trunc(High) = 0
           Case{0.3f, 7.2f, 1, 0, 10, 10, 1},   // one division spans the whole range
           Case{0.3f, 7.2f, 0, 0, 10, 10, 1},   // MaxDiv 0 counts as 1
           // Low >= 0 starts at trunc(Low) + 1 and may end below zero.
           Case{3.5f, 50.0f, 8, -6, 54, 10, 6},
       }) {
    const Scale r = nice(c.low, c.high, c.maxDiv);
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high << " / " << c.maxDiv);
    EXPECT_EQ(r.low, c.wantLow);
    EXPECT_EQ(r.high, c.wantHigh);
    EXPECT_EQ(r.step, c.wantStep);
    EXPECT_EQ(r.divisions, c.wantDivisions);
  }
}

TEST(NiceScale, EmptyRangeGivesNoStepAndKeepsTheBounds) {
  for (const float high : {2.0f, 1.0f}) {
    const Scale r = nice(2.0f, high, 8);
    EXPECT_EQ(r.step, 0.0f);
    EXPECT_EQ(r.divisions, 0);
    EXPECT_EQ(r.low, 2.0f);
    EXPECT_EQ(r.high, high);
  }
}

// Walks of up to a million single-precision steps, where rounding makes the
// steps differ from Step: the result is the step-by-step one to the bit.
TEST(NiceScale, LongWalksEndWhereTheStepByStepWalkEnds) {
  struct Case {
    float low, high;
    int maxDiv;
  };
  for (const Case c : {Case{1.0f, 1.00001f, 15}, Case{1.0f, 1.0001f, 8}, Case{-1.5f, -1.49f, 15},
                       Case{-1.5f, -1.4999f, 4}, Case{300.25f, 300.5f, 8},
                       Case{7.0f, 7.00001f, 3}}) {
    const auto want = literalNice(c.low, c.high, c.maxDiv, 20'000'000);
    ASSERT_TRUE(want.has_value()) << c.low << ".." << c.high;
    expectSame(nice(c.low, c.high, c.maxDiv), *want, c.low, c.high, c.maxDiv);
  }
}

TEST(NiceScale, AgreesWithTheStepByStepWalkOnRandomRanges) {
  std::mt19937 random(20240613);
  std::uniform_real_distribution<float> exponent(-6.0f, 6.0f);
  std::uniform_real_distribution<float> narrowness(0.0f, 6.0f);
  std::uniform_int_distribution<int> maxDiv(0, 17);
  std::bernoulli_distribution negative(0.5);
  int compared = 0;
  for (int i = 0; i < 3000; ++i) {
    float a = std::pow(10.0f, exponent(random)) * (negative(random) ? -1.0f : 1.0f);
    if (i % 10 == 0) a = 0;
    const float width = std::fabs(a == 0 ? 1.0f : a) * std::pow(10.0f, -narrowness(random));
    const float low = a, high = a + width;
    const int divisions = maxDiv(random);
    const auto want = literalNice(low, high, divisions, 200'000);
    if (!want) continue;
    ++compared;
    expectSame(nice(low, high, divisions), *want, low, high, divisions);
  }
  EXPECT_GT(compared, 2000);  // the others never end step by step
}

// Where the step is lost in the rounding of the bounds the walk would never
// end; these finish with the multiples of a step around the range.
TEST(NiceScale, RangesWhoseWalkNeverEndsGetEnclosingMultiples) {
  const float inf = std::numeric_limits<float>::infinity();
  struct Case {
    float low, high;
  };
  for (const Case c : {Case{1.0f, std::nextafter(1.0f, 2.0f)}, Case{2.0f, 2.0000005f},
                       Case{-1.5f, std::nextafter(-1.5f, 0.0f)}, Case{1e7f, 1e7f + 1.0f},
                       Case{-3e38f, 3e38f}, Case{0.0f, inf}}) {
    SCOPED_TRACE(testing::Message() << c.low << ".." << c.high);
    ASSERT_FALSE(literalNice(c.low, c.high, 15, 1'000'000).has_value());
    const Scale r = nice(c.low, c.high, 15);
    EXPECT_LE(r.low, c.low);
    EXPECT_GE(r.high, c.high);
    EXPECT_TRUE(std::isfinite(r.step));
    EXPECT_GE(r.divisions, 0);
    EXPECT_LE(r.divisions, 17);
  }
  const Scale r = nice(1.0f, std::nextafter(1.0f, 2.0f), 15);
  EXPECT_FLOAT_EQ(r.step, 1e-8f);
  EXPECT_EQ(r.low, 1.0f);
  EXPECT_GE(r.divisions, 11);
}

}  // namespace
}  // namespace velmo
