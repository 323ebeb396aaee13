// The printing forms of the command line: --batch --pcx writes a screen
// print of every graph, --print-test sends a test pattern to the configured
// printer device.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/batch_command.h"
#include "app/config_file.h"
#include "app/print_test_command.h"
#include "graphs/graph_draw.h"
#include "graphs/graph_file.h"
#include "model/core/memory_budget.h"
#include "print/printer_codes.h"
#include "tests/app/command_outcome.h"
#include "tests/print/pcx_decode.h"
#include "tests/support/test_support.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

// Runs the batch command on a copy of the model, so its results land in the temporary directory,
// then checks the picture against a fresh drawing of the saved graph. The size given with --png
// also sets the size of the PCX picture.
TEST(PrintCommands, BatchPcxWritesTheGraphViewAsAMonochromePicture) {
  test::TempDir dir;
  const auto model = dir / "STEP.MOD";
  std::filesystem::copy_file(test::fixturePath("app/run/STEP.MOD"), model);
  const test::CommandOutcome r =
      test::runCommand(runBatchCommand, {"--batch", "--pcx", "--png", "320x200", model.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string graph = (dir / "STEP.GR1").string();
  // The extension is added to the graph's full name, giving STEP.GR1.pcx, so graphs with different
  // numbers keep separate pictures.
  EXPECT_NE(r.out.find(graph + ".pcx: PCX picture 320x200"), std::string::npos) << r.out;
  const auto picture = test::DecodePcx(test::readFileText(graph + ".pcx"));
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->width, 320);
  ASSERT_EQ(picture->height, 200);

  // The same view drawn again: background white, everything else dark.
  MemoryBudget budget;
  // Loads the graph file that the run left behind, so the comparison covers the saved data as well
  // as the drawing.
  GraphLoadResult loaded = LoadGraph(budget, graph);
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  Canvas canvas(320, 200);
  canvas.clear();
  DrawGraph(*loaded.View, canvas);
  int dark = 0;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 320; ++x) {
      // Canvas value 0 is the background, the one value that prints white. ASSERT stops at the
      // first wrong pixel instead of reporting up to 64000 of them.
      ASSERT_EQ(picture->white[y][x], canvas.row(y)[x] == 0) << x << "," << y;
      dark += canvas.row(y)[x] != 0;
    }
  }
  // Two blank pictures would also agree pixel for pixel, so a minimum of dark pixels is required.
  EXPECT_GT(dark, 100);
}

// The command gets no path and finds its configuration file in the current directory, so each test
// works inside its own directory. dir_ must stay declared before inDir_, which is built from its
// path.
class PrintTestCommand : public ::testing::Test {
 protected:
  test::TempDir dir_;
  test::CurrentDirectory inDir_{dir_.path()};
};

TEST_F(PrintTestCommand, SendsThePatternToTheConfiguredDevice) {
  ConfigRecord record;
  record.printer.printerType = PrinterSettings::kSevenPin;
  record.printerDevice = (dir_ / "lp.prn").string();
  ASSERT_TRUE(writeConfigFile(dir_ / kConfigFileName, record));
  const test::CommandOutcome r = test::runCommand(runPrintTestCommand, {"--print-test"});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string printed = test::readFileText(dir_ / "lp.prn");
  const std::string reset = ResetPrinterBytes(PrinterSettings::kSevenPin);
  // More than two resets long: the leading and trailing reset checked next cannot overlap, and
  // something lies between them.
  ASSERT_GT(printed.size(), 2 * reset.size());
  EXPECT_EQ(printed.substr(0, reset.size()), reset);
  EXPECT_EQ(printed.substr(printed.size() - reset.size()), reset);
  // 64 rows in bands of 7: ten bands of 240 + 30 columns.
  const std::string command = {27, '*', 6, char(270 & 0xFF), char(270 >> 8)};
  int bands = 0;
  for (std::size_t at = printed.find(command); at != std::string::npos; at = printed.find(command, at + 1)) ++bands;
  EXPECT_EQ(bands, 10);
  EXPECT_NE(r.out.find(std::to_string(printed.size()) + " bytes to " + (dir_ / "lp.prn").string()), std::string::npos)
      << r.out;
}

TEST_F(PrintTestCommand, PrinterTroubleEndsWithAMessage) {
  ConfigRecord record;
  // The directory "missing" is never created, so the device file cannot be opened.
  record.printerDevice = (dir_ / "missing" / "lp.prn").string();
  ASSERT_TRUE(writeConfigFile(dir_ / kConfigFileName, record));
  const test::CommandOutcome r = test::runCommand(runPrintTestCommand, {"--print-test"});
  EXPECT_EQ(r.code, 1);
  EXPECT_NE(r.err.find("Printer not ready. Prepare it."), std::string::npos) << r.err;
  // A surplus argument gives code 2, which keeps wrong usage apart from printer trouble with code
  // 1.
  EXPECT_EQ(test::runCommand(runPrintTestCommand, {"--print-test", "extra"}).code, 2);
}

}  // namespace
}  // namespace velmo
