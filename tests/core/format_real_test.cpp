#include "model/core/format_real.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <random>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

struct Case {
  long double value;
  int precision, width, digits;
  const char* text;
};

std::string padded(const std::string& text, std::size_t width) {
  return std::string(width > text.size() ? width - text.size() : 0, ' ') + text;
}

TEST(FormatRealTest, TableOfEdgeCases) {
  const std::vector<Case> cases = {
      // Text tables: 7 digits right-aligned in 16.
      {0.000012345, 0, 16, 0, "     0.000012345"},
      {1.5e20, 0, 16, 0, "          1.5e20"},
      {99.9999996, 0, 16, 0, "             100"},
      {9.9999996, 0, 16, 0, "              10"},
      {123456789.75, 0, 16, 0, "       123456789"},  // integer part unrounded
      {1e15, 0, 16, 0, "1000000000000000"},
      {1e16, 0, 16, 0, "            1e16"},
      {-2.5, 0, 16, 0, "            -2.5"},
      {0, 0, 16, 0, "               0"},
      // The narrowest text with 10 digits.
      {1e6, 1, 0, 0, "1e6"},
      {1e5, 1, 0, 0, "100000"},
      {1234567, 1, 0, 0, "1234567"},
      {0.00001, 1, 0, 0, "1e-5"},
      {0.001, 1, 0, 0, "0.001"},
      {1.0 / 3, 1, 0, 0, "0.33333333"},
      {123456789.75, 1, 0, 0, "123456790"},  // exponent would not fit: plain at once
      {-3.141592653589793, 0, 0, 0, "-3.1416"},
      {1.2345e-5, 0, 0, 0, "1.23e-5"},
      // Fixed notation.
      {2.5, 0, 8, -3, "   2.500"},
      {-0.000123, 0, 8, -3, "  -0.000"},
      {0.125, 1, 0, -2, "0.13"},    // a tie rounds away from zero
      {-0.125, 1, 0, -2, "-0.13"},
      {2.25, 1, 0, -1, "2.3"},
      {0.375, 1, 6, -2, "  0.38"},
      {0.1249999, 1, 0, -2, "0.12"},
      {0.995, 1, 0, -2, "0.99"},    // 0.995 is held a little below the tie
      {9.5, 0, 0, -1, "9.5"},
      {99.75, 0, 0, -1, "99.8"},
      {999.96875, 0, 0, -4, "999.9688"},
      {-9.96875, 0, 0, -4, "-9.9688"},
      // Legend scales and read-outs.
      {0.25, 0, 8, 2, "    0.25"},
      {12345, 1, 9, 2, "    12345"},  // more integer digits than kept
      {0.000123, 0, 9, 3, " 0.000123"},
      {-1.25e-7, 0, 9, 3, " -1.25e-7"},
      // A field too narrow for any form grows instead of looping.
      {1e20, 0, 2, 0, "1e20"},
      {-1e-20, 0, 3, 0, "-1e-20"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FormatReal(c.value, c.precision, c.width, c.digits), c.text)
        << static_cast<double>(c.value) << " (" << c.precision << ", " << c.width << ", "
        << c.digits << ")";
}

// Texts never exceed 31 characters, however wide the field.
// Reals and singles are doubles: their 15 digits come from the library's
// double conversion, which must give what printf gives for the same value,
// ties included; and a table field, built without the steps' strings, must
// be FormatReal's text, of either sign. Values with short decimal forms (ties at the digits
// dropped), singles of every exponent and random doubles.
TEST(FormatRealTest, DoublesAndTableFieldsAsThePrintfWayGivesThem) {
  std::mt19937_64 random(7);
  std::vector<long double> values = {0, 5e-16L, 1.0000000000000005L, 0.5, 2.5, 1e15L, 1e16L,
                                     123456789.5L, 9.9999996L, 99.9999996L, 0.000012345L};
  for (int k = -45; k <= 39; ++k) {
    values.push_back(std::ldexp(1.0L, k));
    values.push_back(1.5L * std::pow(10.0L, k));
  }
  for (int n = 0; n < 200000; ++n) {
    const std::uint64_t bits = random();
    if (n % 2) {
      values.push_back(std::bit_cast<float>(std::uint32_t(bits)));
    } else {
      values.push_back(std::bit_cast<double>(bits) * 1e-270);
    }
  }
  int checked = 0;
  for (long double v : values) {
    if (!std::isfinite(v)) continue;
    const double d = static_cast<double>(v);
    char printed[48];
    char converted[48];
    std::snprintf(printed, sizeof printed, "%.14Le", std::fabs(v));
    *std::to_chars(converted, converted + 47, std::fabs(d), std::chars_format::scientific, 14).ptr = 0;
    ASSERT_STREQ(converted, printed);
    std::string field;
    AppendTableField(field, v);
    ASSERT_EQ(field, FormatReal(v, 0, 16, 0)) << std::hexfloat << v;
    for (const double negated : {d, -d}) {
      char written[kTableFieldWidth];
      ASSERT_EQ(WriteTableField(written, negated), written + kTableFieldWidth);
      ASSERT_EQ(std::string(written, kTableFieldWidth), FormatReal(negated, 0, 16, 0)) << std::hexfloat << negated;
    }
    ++checked;
  }
  EXPECT_GT(checked, 190000);
}

TEST(FormatRealTest, WidthAboveThirtyOnePadsToThirtyOne) {
  EXPECT_EQ(FormatReal(1, 0, 40, 0), padded("1", 31));
  EXPECT_EQ(FormatReal(1, 0, 32767, 0), padded("1", 31));
  // A field wider than 31 chooses the form a 31-character field would.
  EXPECT_EQ(FormatReal(1e35, 3, 40, 0), padded("1e35", 31));
  EXPECT_EQ(FormatReal(1.5e20, 3, 40, 0), padded("150000000000000000000", 31));
  // A fixed text longer than 31 characters is not cut into a wrong number.
  EXPECT_EQ(FormatReal(1e40, 0, 0, -3), "1e40");
  EXPECT_EQ(FormatReal(1e300, 0, 0, -3), "1e300");
  EXPECT_EQ(FormatReal(3, 0, 0, -40), "3");
  for (long double v : {1e-300L, -1e300L, 1e4900L, -1e-4900L, 123456789012345.678L})
    for (int p = 0; p <= 3; ++p)
      for (int w : {0, 1, 5, 16, 31, 100})
        for (int d : {-50, -3, 0, 2, 15})
          EXPECT_LE(FormatReal(v, p, w, d).size(), 31u);
}

TEST(FormatRealTest, NonFiniteValuesGiveAText) {
  EXPECT_EQ(FormatReal(std::numeric_limits<long double>::infinity(), 0, 6, 0), "   Inf");
  EXPECT_EQ(FormatReal(-std::numeric_limits<long double>::infinity(), 0, 0, 0), "-Inf");
  EXPECT_EQ(FormatReal(std::numeric_limits<long double>::quiet_NaN(), 0, 0, -2), "NaN");
}

TEST(FormatRealTest, ReferenceVectors) {
  const auto dir = test::vectorsDir();
  if (!dir) GTEST_SKIP() << "reference vectors not present";
  const auto path = *dir / "formatreal.json";
  const auto doc = nlohmann::json::parse(test::readFileText(path));
  const auto& cases = doc.at("cases");
  ASSERT_FALSE(cases.empty());
  int tableCases = 0;
  for (const auto& c : cases) {
    const std::string hex = c.at("value_hex");
    const long double value = std::strtod(hex.c_str(), nullptr);
    EXPECT_EQ(FormatReal(value, c.at("precision"), c.at("width"), c.at("digits")),
              c.at("text").get<std::string>())
        << c.at("id") << " value " << hex;
    // The table's own formatter gives the table's cases the same texts.
    if (c.at("precision") == 0 && c.at("width") == kTableFieldWidth && c.at("digits") == 0) {
      char field[kTableFieldWidth];
      WriteTableField(field, static_cast<double>(value));
      EXPECT_EQ(std::string(field, kTableFieldWidth), c.at("text").get<std::string>()) << c.at("id");
      ++tableCases;
    }
  }
  EXPECT_GT(tableCases, 0);
}

}  // namespace
}  // namespace velmo
