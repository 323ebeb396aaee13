/*
 * Runs the --freq command as a whole and looks at what it leaves behind: exit code, both output
 * streams, and the files on disk. Successful runs are loaded back through LoadGraph or readPng, so
 * the written file is judged by what the program itself reads from it. Refused runs must leave
 * standard output empty, print one message with the program's prefix and create no file.
 */
#include "app/freq_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_file.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/app/command_outcome.h"
#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

using Outcome = test::CommandOutcome;

// Puts --freq in front, so the tests list only what follows it.
Outcome run(std::vector<std::string> args) {
  args.insert(args.begin(), "--freq");
  return test::runCommand(runFreqCommand, std::move(args));
}

TEST(FreqCommandTest, WritesTheCharacteristicAsAGraphFile) {
  test::TempDir dir;
  const std::string file = (dir / "w.GR1").string();
  // Coefficients run from the constant term upwards: "0,1" is 0 + 1·s, which makes W = 1/s.
  const Outcome r = run({"--num", "1", "--den", "0,1", "--out", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "501 points written to " + file + "\n");

  // Declared before the loaded graph and therefore destroyed after it.
  MemoryBudget budget;
  const GraphLoadResult loaded = LoadGraph(budget, file);
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  const TGraphView& view = *loaded.View;
  EXPECT_EQ(view.OrderMode, kOrderTime);
  EXPECT_EQ(view.CurveCount, 2);
  EXPECT_EQ(cp866ToUtf8(view.CurveLegend(0)), "ЛАЧХ");
  EXPECT_EQ(cp866ToUtf8(view.CurveLegend(1)), "ЛФЧХ");
  ASSERT_EQ(view.store.SampleCount(), 501);
  // The axis holds decimal logarithms: the default range 0.1 to 1000 becomes -1 to 3.
  EXPECT_FLOAT_EQ(view.store.TimeMin(), -1);
  EXPECT_FLOAT_EQ(view.store.TimeMax(), 3);
  // 1/s: +20 dB at ω = 0.1, −60 dB at ω = 1000, −90° throughout.
  EXPECT_NEAR(view.store.Record(0)[0], 20, 1e-4);
  EXPECT_NEAR(view.store.Record(500)[0], -60, 1e-4);
  // Record 250 is the middle of 0 to 500; the phase of 1/s is the same at every frequency, so the
  // exact frequency there does not matter.
  EXPECT_NEAR(view.store.Record(250)[1], -90, 1e-4);
}

// --png as in the batch mode: the picture next to the graph file, at the
// size given; a bad size is refused before anything is written.
TEST(FreqCommandTest, PngDrawsThePictureAtTheGivenSize) {
  test::TempDir dir;
  const std::string file = (dir / "w.GR1").string();
  const Outcome r = run({"--num", "1", "--den", "1,1", "--png", "320x240", "--out", file});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(r.out, "501 points written to " + file + "\n" + file + ".png: picture 320x240\n");
  const std::optional<Canvas> picture = readPng(file + ".png", nullptr);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 240);

  const std::string other = (dir / "x.GR1").string();
  const Outcome bad = run({"--num", "1", "--den", "1,1", "--png", "10x10", "--out", other});
  EXPECT_EQ(bad.code, 1);
  EXPECT_NE(bad.err.find("--png needs a size"), std::string::npos) << bad.err;
  EXPECT_FALSE(std::filesystem::exists(other));
}

TEST(FreqCommandTest, AmplitudePhasePlotIsATrack) {
  test::TempDir dir;
  const std::string file = (dir / "p.GR1").string();
  // A start at 0 is accepted for kind 2; the table of refusals below has it refused with the
  // default, logarithmic kind. Without --num the numerator is 1, so W(0) = 1 / (1 + 0).
  ASSERT_EQ(run({"--den", "1,1", "--from", "0", "--to", "10", "--kind", "2", "--out", file}).code, 0);
  MemoryBudget budget;
  const GraphLoadResult loaded = LoadGraph(budget, file);
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  EXPECT_EQ(loaded.View->OrderMode, kOrderTrack);
  EXPECT_EQ(cp866ToUtf8(loaded.View->CurveLegend(0)), "АФЧХ");
  EXPECT_FLOAT_EQ(loaded.View->store.Record(0)[0], 1);  // W(0) = 1
}

TEST(FreqCommandTest, RefusalsPrintTheirMessageAndExitOne) {
  test::TempDir dir;
  const std::string file = (dir / "x.GR1").string();
  const struct {
    std::vector<std::string> args;
    std::string err;
  } rows[] = {
      {{"--den", "0", "--out", file}, "velmo: Знаменатель равен нулю\n"},
      {{"--from", "5", "--to", "5", "--out", file}, "velmo: --to (5) must be greater than --from (5)\n"},
      {{"--from", "0", "--out", file}, "velmo: Недопустимое значение начальной частоты\n"},
      {{"--kind", "7", "--out", file}, "velmo: --kind must be 0, 1 or 2\n"},
      {{"--den", "1"}, "velmo: --freq needs --out FILE\n"},
  };
  // The rows with --out share one name, so the single check after the loop covers them all.
  for (const auto& row : rows) {
    const Outcome r = run(row.args);
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, row.err);
    EXPECT_EQ(r.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(file));
}

TEST(FreqCommandTest, AFailedWriteIsReported) {
  test::TempDir dir;
  // The folder "missing" is never created, so the default settings pass and only the writing can
  // fail.
  const Outcome r = run({"--out", (dir / "missing" / "w.GR1").string()});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("velmo: "), std::string::npos);
  // The tilde is highlighting markup in the texts of the interface and must not reach the console.
  EXPECT_EQ(r.err.find('~'), std::string::npos);
  EXPECT_EQ(r.out, "");
}

}  // namespace
}  // namespace velmo
