// Fields and lines of comma-separated tables.
#include "model/core/csv_table.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "model/core/cp866.h"

namespace velmo {
namespace {

// Singles and doubles need separate handling: 0.1f widened to a double would need many more digits
// than "0.1" to read back. Values that are not finite become an empty field.
TEST(CsvTable, NumbersUseThePointAndTheShortestFormThatReadsBack) {
  EXPECT_EQ(csvNumber(0.1f), "0.1");
  EXPECT_EQ(csvNumber(1500.0f), "1500");
  EXPECT_EQ(csvNumber(-2.5e-7f), "-2.5e-07");
  EXPECT_EQ(csvNumber(0.1), "0.1");
  EXPECT_EQ(csvNumber(1.0 / 3.0), "0.3333333333333333");
  EXPECT_EQ(std::stof(csvNumber(1.0f / 3.0f)), 1.0f / 3.0f);
  EXPECT_EQ(csvNumber(std::numeric_limits<float>::quiet_NaN()), "");
  EXPECT_EQ(csvNumber(std::numeric_limits<double>::infinity()), "");
}

TEST(CsvTable, TextIsUtf8AndQuotedOnlyWhenItMustBe) {
  EXPECT_EQ(csvText(utf8ToCp866("скорость")), "скорость");
  EXPECT_EQ(csvText("a,b"), "\"a,b\"");
  // A quote inside the text is doubled, and the whole field is then put in quotes.
  EXPECT_EQ(csvText("say \"hi\""), "\"say \"\"hi\"\"\"");
  EXPECT_EQ(csvText("two\nlines"), "\"two\nlines\"");
  EXPECT_EQ(csvText(""), "");
  // An empty field leaves nothing between its commas, so the later columns keep their places.
  // Lines end in CR LF, even one without fields.
  EXPECT_EQ(csvLine({"T", "", "1"}), "T,,1\r\n");
  EXPECT_EQ(csvLine({}), "\r\n");
}

}  // namespace
}  // namespace velmo
