#include "graphs/graph_table.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }

// The documented example: a Time graph of "u" and "y" sampled at 0 and 0.5.
class TimeTable : public testing::Test {
 protected:
  TimeTable() : view(budget, 2, kOrderTime) {
    view.SetGraphTitle("Step");
    view.SetCurveLegend(0, "u");
    view.SetCurveLegend(1, "y");
    EXPECT_TRUE(view.AppendSample(0.0, std::vector<float>{1.0f, -2.5f}));
    EXPECT_TRUE(view.AppendSample(0.5, std::vector<float>{0.25f, MissingValue()}));
  }
  MemoryBudget budget;
  TGraphView view;
  const std::string expected = "Step\r\n"
                               "       T\r\n" +
                               blanks(23) + "u\r\n" + blanks(39) + "y\r\n" +
                               blanks(15) + "0" + blanks(15) + "1" + blanks(12) + "-2.5\r\n" +
                               blanks(13) + "0.5" + blanks(12) + "0.25" + blanks(16) + "\r\n";
};

TEST_F(TimeTable, IsWrittenByteForByte) {
  test::TempDir dir;
  ASSERT_TRUE(WriteGraphTable(view, dir / "step.txt"));
  EXPECT_EQ(test::readFileText(dir / "step.txt"), expected);
  // Nothing but the table is left in the directory.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST_F(TimeTable, ReplacesAnOldFile) {
  test::TempDir dir;
  std::ofstream(dir / "step.txt") << "an older and much longer table than the new one, to be replaced";
  ASSERT_TRUE(WriteGraphTable(view, dir / "step.txt"));
  EXPECT_EQ(test::readFileText(dir / "step.txt"), expected);
}

TEST_F(TimeTable, AFailedWriteIsReportedAndLeavesNoFile) {
  test::TempDir dir;
  EXPECT_FALSE(WriteGraphTable(view, dir / "missing" / "step.txt"));
  // A directory in the way cannot be replaced: the write fails, the
  // directory and its contents stay, and no temporary is left behind.
  std::filesystem::create_directory(dir / "busy.txt");
  std::ofstream(dir / "busy.txt" / "keep") << "x";
  EXPECT_FALSE(WriteGraphTable(view, dir / "busy.txt"));
  EXPECT_TRUE(std::filesystem::exists(dir / "busy.txt" / "keep"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 1);
}

TEST(GraphTable, TrackHasNoTimeColumnAndLegendsSkipCurvesWithout) {
  MemoryBudget budget;
  TGraphView view(budget, 3, kOrderTrack);
  view.SetCurveLegend(0, "x");
  view.SetCurveLegend(2, "v");
  EXPECT_TRUE(view.AppendSample(7.0, std::vector<float>{2.0f, 1e20f, 0.000012345f}));
  // No title: an empty first line; "x" after 7 blanks; curve 1 has no
  // legend and leaves the indent, so "v" stands one column left of its values.
  EXPECT_EQ(GraphTableHeader(view), "\r\n" + blanks(7) + "x\r\n\r\n" + blanks(23) + "v\r\n");
  EXPECT_EQ(GraphTableRow(view, 0), blanks(15) + "2" + blanks(12) + "1e20" + blanks(5) + "0.000012345\r\n");
}

// The CSV form of the same graph: time and legends, one row per sample,
// an empty field for the missing value.
TEST_F(TimeTable, CsvHasTheTimeTheLegendsAndOneRowPerSample) {
  test::TempDir dir;
  ASSERT_TRUE(WriteGraphTable(view, dir / "step.csv", TableFormat::Csv));
  EXPECT_EQ(test::readFileText(dir / "step.csv"), "T,u,y\r\n0,1,-2.5\r\n0.5,0.25,\r\n");
  EXPECT_FALSE(WriteGraphTable(view, dir / "missing" / "step.csv", TableFormat::Csv));
}

TEST(GraphTable, CsvOfATrackGraphAndTextInUtf8) {
  MemoryBudget budget;
  TGraphView view(budget, 2, kOrderTrack);
  view.SetCurveLegend(0, utf8ToCp866("угол, рад"));
  EXPECT_TRUE(view.AppendSample(7.0, std::vector<float>{2.0f, 1e20f}));
  // No time column; a legend with a comma is quoted, one without a legend is empty.
  EXPECT_EQ(GraphCsvHeader(view), "\"угол, рад\",\r\n");
  EXPECT_EQ(GraphCsvRow(view, 0), "2,1e+20\r\n");
  test::TempDir dir;
  ASSERT_TRUE(WriteGraphTable(view, dir / "t.txt", TableFormat::TextUtf8));
  EXPECT_EQ(test::readFileText(dir / "t.txt"),
            cp866ToUtf8(GraphTableHeader(view)) + GraphTableRow(view, 0));
  EXPECT_NE(test::readFileText(dir / "t.txt").find("угол, рад"), std::string::npos);
}

}  // namespace
}  // namespace velmo
