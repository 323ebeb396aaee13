#include "freq/freq_complex.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kTol = 16 * test::kReal48Epsilon;

TEST(FreqComplexTest, AngleCoversTheFourQuadrantsAndTheAxis) {
  EXPECT_NEAR(ComplexArithmetic::angle(1, 1), kPi / 4, kTol);
  EXPECT_NEAR(ComplexArithmetic::angle(-1, 1), 3 * kPi / 4, kTol);
  EXPECT_NEAR(ComplexArithmetic::angle(-1, -1), -3 * kPi / 4, kTol);
  EXPECT_NEAR(ComplexArithmetic::angle(1, -1), -kPi / 4, kTol);
  EXPECT_NEAR(ComplexArithmetic::angle(-1, 0), kPi, kTol);  // (−π, π]: π itself
  EXPECT_NEAR(ComplexArithmetic::angle(1e-17, -3), -kPi / 2, kTol);
}

TEST(FreqComplexTest, ProductsAndQuotientsAddAndSubtractArguments) {
  ComplexArithmetic c;
  const Complex s = c.make(0, 2);
  Complex p = c.multiply(s, s);
  p = c.multiply(p, s);  // (2j)^3 = −8j, argument 3π/2 (not reduced)
  EXPECT_NEAR(p.mod.value(), 8, kTol);
  EXPECT_NEAR(p.arg.value(), 3 * kPi / 2, kTol);
  EXPECT_NEAR(p.re.value(), 0, kTol);
  EXPECT_NEAR(p.im.value(), -8, kTol);
  const Complex q = c.divide(c.make(1, 0), p);
  EXPECT_NEAR(q.arg.value(), -3 * kPi / 2, kTol);
  EXPECT_NEAR(q.im.value(), 0.125, kTol);  // 1/(−8j) = j/8
  EXPECT_FALSE(c.FreqOverflow);
}

TEST(FreqComplexTest, SumTakesTheBranchOfTheLargerOperand) {
  ComplexArithmetic c;
  // A larger operand two turns up keeps the sum two turns up.
  Complex big = c.make(0, 4);
  big.arg = big.arg + 4 * kPi;
  const Complex sum = c.add(big, c.make(1, 0));
  EXPECT_NEAR(sum.arg.value(), std::atan2(4.0, 1.0) + 4 * kPi, kTol);
  // An odd number of half turns: the argument near π stays near π rather
  // than flipping to −π when the sum dips below the real axis.
  const Complex minusOne = c.make(-5, 0);
  const Complex sum2 = c.add(minusOne, c.make(0, -0.5));
  EXPECT_NEAR(sum2.arg.value(), kPi + std::atan(0.1), kTol);
  EXPECT_NEAR(sum2.mod.value(), std::hypot(5.0, 0.5), kTol);
}

TEST(FreqComplexTest, OutOfRangeSetsTheOverflowFlag) {
  ComplexArithmetic c;
  c.make(1e15, 0);
  EXPECT_TRUE(c.FreqOverflow);
  c.FreqOverflow = false;
  c.make(0, -2e15);
  EXPECT_TRUE(c.FreqOverflow);
  c.FreqOverflow = false;
  c.make(9.9e14, 9.9e14);
  EXPECT_FALSE(c.FreqOverflow);
  c.divide(c.make(1, 0), c.make(1e-16, 0));
  EXPECT_TRUE(c.FreqOverflow);
  c.FreqOverflow = false;
  c.add(c.make(9e14, 0), c.make(2e14, 0));
  EXPECT_TRUE(c.FreqOverflow);
}

}  // namespace
}  // namespace velmo
