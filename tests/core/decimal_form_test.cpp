#include "model/core/decimal_form.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <limits>
#include <cmath>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace velmo {
namespace {

// The library's 15 significant digits of the exact binary value, correctly
// rounded (ties to even): the reference the integer path must match.
std::string printed(long double magnitude) {
  char text[64];
  std::snprintf(text, sizeof text, "%.14Le", magnitude);
  return text;
}

std::string shown(const DecimalForm& d) {
  const std::string digits = std::to_string(d.digits);
  char text[64];
  std::snprintf(text, sizeof text, "%c.%se%c%02d", digits[0], digits.substr(1).c_str(),
                d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
  return text;
}

TEST(DecimalFormTest, MatchesTheLibrarysCorrectlyRoundedDigits) {
  std::vector<long double> values = {
      1, 0.1L, 0.5L, 9.5L, 1e15L, 1e16L, 1e17L, 123456789012345.5L, 0.000012345L,
      // 16 digits ending in 5, exactly representable: a tie to the even side.
      1000000000000005.0L, 1000000000000015.0L, 12345678901234.5L, 12345678901235.5L,
      // A value just below a power of ten rounds up to it.
      9.999999999999999e14L, 0.9999999999999999L, 99999999999999.99L,
      // The ends of the range of singles, and reals beyond them.
      std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
      std::numeric_limits<float>::denorm_min(), 0x1p-128L, 0x1.fffffffffep126L,
      // A long double that no double holds takes the library's path.
      1.0L / 3, 123456789.5L + 0x1p-40L};
  for (int k = -45; k <= 39; ++k) {
    const double power = std::pow(10.0, k);
    for (double v = std::nextafter(power, 0.0), i = 0; i < 3; ++i, v = std::nextafter(v, 1e300))
      values.push_back(v);
    values.push_back(std::nextafter(static_cast<float>(power), 0.0f));
    values.push_back(static_cast<float>(power));
    values.push_back(std::nextafter(static_cast<float>(power), 1e30f));
  }
  std::mt19937_64 random(20);
  for (int n = 0; n < 300000; ++n) {
    const std::uint64_t bits = random();
    switch (n % 3) {
      case 0:  // any single
        values.push_back(std::fabs(std::bit_cast<float>(static_cast<std::uint32_t>(bits))));
        break;
      case 1:  // any double
        values.push_back(std::fabs(std::bit_cast<double>(bits)));
        break;
      default:  // a real: 39 fraction bits, a moderate exponent
        values.push_back(std::bit_cast<double>((bits & 0x000fffffffffe000u) |
                                               (std::uint64_t{1023 - 70 + (bits >> 56) % 130} << 52)));
    }
  }
  int checked = 0;
  for (const long double v : values) {
    if (!std::isfinite(v) || v == 0) continue;
    ASSERT_EQ(shown(Decimal15(v)), printed(v)) << std::hexfloat << v;
    if (static_cast<double>(v) == v) {
      ASSERT_EQ(shown(Decimal15(static_cast<double>(v))), printed(v));
    }
    ++checked;
  }
  EXPECT_GT(checked, 290000);
}

TEST(DecimalFormTest, ZeroHasNoDigits) {
  EXPECT_EQ(Decimal15(0.0).digits, 0u);
  EXPECT_EQ(Decimal15(0.0L).exponent, 0);
}

}  // namespace
}  // namespace velmo
