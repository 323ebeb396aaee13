/*
 * Checks how the arguments after --freq turn into settings and an output path; no analysis runs
 * and no file is written. Each test hands its arguments to parse and then reads either the
 * filled-in line or the error text. Accepted arguments are compared field by field, refused ones
 * by the exact wording, so a reworded message has to be changed here too.
 */
#include "app/freq_command_line.h"

#include <gtest/gtest.h>

#include <vector>

namespace velmo {
namespace {

// The views point at string literals, which live as long as the program, so the vector may be
// passed by value.
FreqCommandLineResult parse(std::vector<std::string_view> args) {
  return parseFreqCommandLine(args);
}

TEST(FreqCommandLineTest, ReadsEveryOption) {
  const auto r = parse({"--freq", "--num", "2, 0.5", "--den", "1,2,2,1", "--from", "0.01",
                        "--to", "1e4", "--kind", "1", "--out", "w.GR1"});
  ASSERT_TRUE(r.ok) << r.error;
  const FreqSettings& s = r.line.settings;
  EXPECT_EQ(s.Numerator[0].value(), 2);
  EXPECT_EQ(s.Numerator[1].value(), 0.5);
  // Only two coefficients were given; the places after the last one read as zero.
  EXPECT_EQ(s.Numerator[2].value(), 0);
  EXPECT_EQ(s.Denominator[3].value(), 1);
  EXPECT_EQ(s.Denominator[4].value(), 0);
  // 0.01 has no finite binary form, so the expected value takes the same 48-bit rounding; 2, 0.5
  // and 1e4 are exact and need none.
  EXPECT_EQ(s.StartFrequency.value(), Real48(0.01L).value());
  EXPECT_EQ(s.EndFrequency.value(), 1e4);
  EXPECT_EQ(s.Characteristic, kAmplitudeAndPhase);
  EXPECT_EQ(r.line.outPath, "w.GR1");
}

TEST(FreqCommandLineTest, DefaultsAreTheDialogsInitialValues) {
  const auto r = parse({"--out", "x"});
  ASSERT_TRUE(r.ok) << r.error;
  const FreqSettings initial;
  EXPECT_EQ(r.line.settings.Numerator, initial.Numerator);
  EXPECT_EQ(r.line.settings.Denominator, initial.Denominator);
  EXPECT_EQ(r.line.settings.StartFrequency.value(), initial.StartFrequency.value());
  // The end frequency and the kind are spelled out, so a change of these defaults fails here,
  // while the other fields follow whatever FreqSettings starts with.
  EXPECT_EQ(r.line.settings.EndFrequency.value(), 1000);
  EXPECT_EQ(r.line.settings.Characteristic, kLogAmplitudeAndPhase);
}

TEST(FreqCommandLineTest, MalformedOptionsAreRefusedWithAReason) {
  struct Row {
    std::vector<std::string_view> args;
    const char* error;
  };
  // From the fourth row on --out x is present, so the missing output file cannot be the reason for
  // the refusal.
  const std::vector<Row> rows = {
      {{"--num", "1"}, "--freq needs --out FILE"},
      {{"--out"}, "--out needs a value"},
      {{"--out", ""}, "--out needs a file name"},
      {{"--out", "x", "--bogus", "1"}, "unknown option for --freq: --bogus"},
      {{"--out", "x", "--num", "1,,2"}, "--num: not a number: \"\""},
      {{"--out", "x", "--den", "1,2x"}, "--den: not a number: \"2x\""},
      {{"--out", "x", "--den", "1,2,3,4,5,6,7,8,9"}, "--den: at most 8 coefficients"},
      {{"--out", "x", "--num", "1e300"},  // beyond a 48-bit real
       "--num: out of range: \"1e300\" (a real lies within -1.7e38 .. 1.7e38)"},
      {{"--out", "x", "--to", "1e99999"},
       "--to: out of range: \"1e99999\" (a real lies within -1.7e38 .. 1.7e38)"},
      {{"--out", "x", "--den", "1,-inf"},
       "--den: out of range: \"-inf\" (a real lies within -1.7e38 .. 1.7e38)"},
      {{"--out", "x", "--kind", "1", "--kind", "2"}, "--kind is given twice"},
      {{"--out", "x", "--out", "y"}, "--out is given twice"},
      {{"--out", "x", "--from", "5", "--to", "2"}, "--to (2) must be greater than --from (5)"},
      {{"--out", "x", "--from", "3", "--to", "3"}, "--to (3) must be greater than --from (3)"},
      {{"--out", "x", "--num", "nan"}, "--num: not a number: \"nan\""},
      {{"--out", "x", "--from", "abc"}, "--from: not a number: \"abc\""},
      {{"--out", "x", "--kind", "3"}, "--kind must be 0, 1 or 2"},
  };
  for (const Row& row : rows) {
    const auto r = parse(row.args);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.error, row.error);
  }
}

}  // namespace
}  // namespace velmo
