#include "model/core/real48.h"

#include <gtest/gtest.h>

#include <bit>
#include <cfenv>
#include <cmath>
#include <iterator>
#include <limits>
#include <random>

namespace velmo {
namespace {

using Bytes = Real48::Bytes;

struct ByteCase {
  const char* what;
  long double value;
  Bytes bytes;  // hand-checked: exponent byte (bias 129), fraction low byte first, sign in bit 7 of byte 5
};

const ByteCase kByteCases[] = {
    {"zero", 0.0L, {0x00, 0, 0, 0, 0, 0x00}},
    {"one", 1.0L, {0x81, 0, 0, 0, 0, 0x00}},
    {"minus one", -1.0L, {0x81, 0, 0, 0, 0, 0x80}},
    {"one half", 0.5L, {0x80, 0, 0, 0, 0, 0x00}},
    // 0.1 = 1.6 * 2^-4; 0.6 * 2^39 = 329853488332.8 rounds up to 0x4CCCCCCCCD.
    {"one tenth", 0.1L, {0x7D, 0xCD, 0xCC, 0xCC, 0xCC, 0x4C}},
    {"three", 3.0L, {0x82, 0, 0, 0, 0, 0x40}},
    // (2 - 2^-39) * 2^126, every fraction bit set.
    {"largest", 0x1.fffffffffep126L, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0x7F}},
    {"smallest", 0x1p-128L, {0x01, 0, 0, 0, 0, 0x00}},
};

TEST(Real48, EncodesKnownValuesAndDecodesThemBack) {
  for (const auto& c : kByteCases) {
    SCOPED_TRACE(c.what);
    const Real48 r(c.value);
    EXPECT_EQ(r.toBytes(), c.bytes);
    EXPECT_EQ(Real48::fromBytes(c.bytes).value(), r.value());
  }
}

TEST(Real48, RoundsToFortyBitsTiesToEven) {
  // 1 + 2^-40 lies half-way between 1 and 1 + 2^-39: ties go to the even 1.
  EXPECT_EQ(Real48(1.0L + 0x1p-40L).value(), 1.0);
  // 1 + 3*2^-40 lies half-way between 1 + 2^-39 (odd) and 1 + 2^-38 (even).
  EXPECT_EQ(Real48(1.0L + 0x3p-40L).value(), 1.0 + 0x1p-38);
  // Just above a tie rounds up.
  EXPECT_EQ(Real48(1.0L + 0x1p-40L + 0x1p-60L).value(), 1.0 + 0x1p-39);
  // A carry out of the mantissa moves the exponent.
  EXPECT_EQ(Real48(2.0L - 0x1p-41L).value(), 2.0);
  // 1/3 keeps exactly 40 significant bits.
  const double third = Real48(1.0L / 3.0L).value();
  EXPECT_EQ(third, std::ldexp(std::nearbyint(std::ldexp(1.0 / 3.0, 41)), -41));
}

TEST(Real48, OverflowRaisesTheFlagAndUnderflowGivesZero) {
  std::feclearexcept(FE_ALL_EXCEPT);
  const Real48 big(1e39L);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(big.value(), Real48::kMax);

  std::feclearexcept(FE_ALL_EXCEPT);
  const Real48 negativeBig(-1e39L);
  EXPECT_TRUE(std::fetestexcept(FE_OVERFLOW));
  EXPECT_EQ(negativeBig.value(), -Real48::kMax);

  // Rounding the largest value's neighbour up overflows too.
  bool overflow = false;
  Real48::round(0x1.ffffffffffp126L, &overflow);
  EXPECT_TRUE(overflow);
  EXPECT_FALSE(Real48::fits(1e39L));
  EXPECT_TRUE(Real48::fits(1e38L));

  std::feclearexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(Real48(1e-39L).value(), 0.0);
  EXPECT_EQ(Real48(-0x1p-129L).value(), 0.0);
  EXPECT_FALSE(std::fetestexcept(FE_OVERFLOW));
}

// The quick rounding of every store against the long way, on values made to
// hit its edges: exact ties and their neighbours (where rounding through a
// double first could tip the tie), carries out of the fraction, and the
// exponents at both ends of the range, with random low bits.
TEST(Real48, QuickRoundingAgreesWithTheLongWay) {
  std::mt19937_64 random(20);
  const long double ties[] = {
      0x1p-40L,           0x3p-40L, 0x1p-40L + 0x1p-63L, 0x1p-40L - 0x1p-63L, 0x1p-40L + 0x1p-54L,
      0x1p-40L - 0x1p-54L};
  int quick = 0;
  for (int n = 0; n < 200000; ++n) {
    const int exponent = int(random() % 270) - 135;
    long double value;
    if (n % 3 == 0) {
      const long double base = 1 + std::ldexp((long double)(random() >> 25), -39);
      value = std::ldexp(base + ties[random() % std::size(ties)], exponent);
    } else if (n % 3 == 1) {
      value = std::ldexp(2.0L - std::ldexp(1.0L, -int(random() % 64)), exponent);
    } else {
      value = std::ldexp(1 + (long double)(random() >> 1) * 0x1p-63L, exponent);
    }
    if (random() & 1) value = -value;
    std::feclearexcept(FE_ALL_EXCEPT);
    const double expected = Real48::round(value, nullptr);
    const bool expectedFlag = std::fetestexcept(FE_OVERFLOW);
    std::feclearexcept(FE_ALL_EXCEPT);
    const double rounded = Real48::round(value);
    ASSERT_EQ(std::fetestexcept(FE_OVERFLOW) != 0, expectedFlag) << double(value);
    ASSERT_EQ(std::bit_cast<std::uint64_t>(rounded), std::bit_cast<std::uint64_t>(expected))
        << std::hexfloat << value;
    double fast;
    if (Real48::roundQuickly(value, fast)) ++quick;
  }
  EXPECT_GT(quick, 100000);  // most values take the quick way
}

TEST(Real48, ArithmeticIsExtendedAndEachStoreRounds) {
  Real48 a(0.1L);
  a += 0.2L;
  // 0.1 (rounded) + 0.2 in extended, then rounded once to 48 bits.
  EXPECT_EQ(a.value(), Real48::round((long double)Real48(0.1L).value() + 0.2L));
  Real48 b(10.0L);
  b /= 4.0L;
  EXPECT_EQ(b.value(), 2.5);
  // Any bit pattern decodes to a finite value; exponent byte 0 means zero.
  EXPECT_EQ(Real48::fromBytes(Bytes{0x00, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}).value(), 0.0);
}

// A loop counter stored without rounding is the same real a rounded store
// makes, on both sides of 2^40 where whole numbers stop fitting.
TEST(Real48, WholeNumbersAreTheRealsARoundedStoreMakes) {
  constexpr long long kTwo40 = 1LL << 40;
  const long long cases[] = {0,
                             1,
                             -1,
                             123456789,
                             kTwo40 - 1,
                             -(kTwo40 - 1),
                             kTwo40,
                             -kTwo40,
                             kTwo40 + 1,
                             kTwo40 + 3,
                             (1LL << 62) + 12345,
                             std::numeric_limits<long long>::max(),
                             std::numeric_limits<long long>::min()};
  for (const long long n : cases) {
    const Real48 rounded = static_cast<long double>(n);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(Real48::whole(n).value()),
              std::bit_cast<std::uint64_t>(rounded.value()))
        << n;
  }
}

}  // namespace
}  // namespace velmo
