// The printer's byte streams: the bit-image commands, the bands of both
// placements pinned byte for byte on a small fixture, restarts after
// printer trouble, cancelling, and text files.
#include <gtest/gtest.h>

#include <deque>
#include <fstream>
#include <string>
#include <vector>

#include "print/printer_codes.h"
#include "print/printer_jobs.h"
#include "tests/support/test_support.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(std::string_view text) { return Bytes(text.begin(), text.end()); }

// Keeps what was written; the write numbered `failAt` (from 0) gets the
// I/O result `failure` once.
class RecordingPort : public PrinterPort {
 public:
  int write(std::string_view bytes) override {
    if (writes_++ == failAt) return failure;
    out.append(bytes);
    return 0;
  }
  int finish() override {
    ++finished;
    return 0;
  }
  std::string out;
  int failAt = -1;
  int failure = 0;
  int finished = 0;

 private:
  int writes_ = 0;
};

// Answers printer trouble from a list and cancels at the n-th check that
// may ask (from 0).
class ScriptedChecker : public PrinterChecker {
 public:
  PrinterCheck check(int io, bool askCancel) override {
    if (io != 0) {
      troubles.push_back(io);
      const PrinterCheck answer = answers.empty() ? PrinterCheck::Abort : answers.front();
      if (!answers.empty()) answers.pop_front();
      return answer;
    }
    if (askCancel && asks++ == cancelAt) return PrinterCheck::Cancelled;
    return PrinterCheck::Go;
  }
  std::deque<PrinterCheck> answers;
  std::vector<int> troubles;
  int cancelAt = -1;
  int asks = 0;
};

PrinterSettings settings(int type, int width) {
  PrinterSettings s;
  s.printerType = static_cast<std::int16_t>(type);
  s.printWidth = static_cast<std::int16_t>(width);
  return s;
}

TEST(PrinterCodes, ResetsAndBitImageCommands) {
  EXPECT_EQ(bytesOf(ResetPrinterBytes(0)), (Bytes{27, '@', 27, '3', 24}));
  EXPECT_EQ(bytesOf(ResetPrinterBytes(1)), (Bytes{24, 27, '3', 24}));
  EXPECT_EQ(bytesOf(ResetPrinterBytes(2)), (Bytes{27, '@', 27, '1'}));

  struct Row {
    int type, width, placement, screenHeight;
    Bytes command;  // for 300 columns: nL 44, nH 1
  };
  const Row rows[] = {
      {0, 0, 0, 480, {27, '*', 6, 44, 1}}, {2, 0, 0, 480, {27, '*', 6, 44, 1}},
      {1, 0, 0, 480, {27, 'L', 44, 1}},    {0, 1, 0, 480, {27, 'K', 44, 1}},
      {1, 2, 0, 480, {27, 'L', 44, 1}},    {2, 3, 0, 480, {27, 'Y', 44, 1}},
      {0, 4, 0, 480, {27, 'Z', 44, 1}},
      // Vertical placement ignores the width.
      {0, 4, 1, 349, {27, 'K', 44, 1}},    {0, 1, 1, 350, {27, '*', 5, 44, 1}},
      {2, 0, 1, 480, {27, '*', 5, 44, 1}}, {1, 3, 1, 480, {27, 'K', 44, 1}},
      {1, 0, 1, 200, {27, 'K', 44, 1}},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(bytesOf(BitImageCommand(settings(r.type, r.width), r.placement, r.screenHeight, 300)), r.command)
        << r.type << " " << r.width << " " << r.placement << " " << r.screenHeight;
  }
}

TEST(PrinterJobs, A640PixelViewWithWidth1SendsEscK670PerBand) {
  Canvas screen(640, 350);
  RecordingPort port;
  ScriptedChecker checker;
  const ScreenArea area{&screen, 0, 0, 640, 20};
  ASSERT_EQ(PrintViewImage(area, settings(0, 1), 0, 350, port, checker), PrintResult::Printed);
  const std::string command{27, 'K', char(158), 2};
  int bands = 0;
  for (std::size_t at = port.out.find(command); at != std::string::npos; at = port.out.find(command, at + 1)) ++bands;
  EXPECT_EQ(bands, 3);  // 20 rows in bands of 8
  EXPECT_EQ(port.out.size(), 5 + 3 * (4 + 670 + 2) + 2 + 5u);
  EXPECT_EQ(port.finished, 1);
}

TEST(PrinterJobs, SevenPinPrintsHundredRowsIn15BandsWithTwoRowsInTheLast) {
  Canvas screen(4, 100);
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 4; ++x) screen.putPixel(x, y, 15);
  RecordingPort port;
  ScriptedChecker checker;
  ASSERT_EQ(PrintViewImage(ScreenArea{&screen, 0, 0, 4, 100}, settings(2, 0), 0, 350, port, checker),
            PrintResult::Printed);
  const std::string reset = ResetPrinterBytes(2);
  const std::string command = {27, '*', 6, 34, 0};
  const std::string margin(30, '\0');
  std::string expected = reset;
  for (int band = 0; band < 14; ++band) expected += command + margin + std::string(4, char(0xFE)) + "\r\n";
  // The last band: rows 98 and 99 in bits 7 and 6, five blank positions.
  expected += command + margin + std::string(4, char(0xC0)) + "\r\n";
  expected += "\r\n" + reset;
  EXPECT_EQ(port.out, expected);
}

// A 10 x 9 fixture: a frame around the area and a diagonal inside.
Canvas fixtureScreen() {
  Canvas screen(16, 12);
  for (int x = 2; x < 12; ++x) {
    screen.putPixel(x, 1, 15);
    screen.putPixel(x, 9, 4);
  }
  for (int y = 1; y < 10; ++y) {
    screen.putPixel(2, y, 1);
    screen.putPixel(11, y, 14);
  }
  for (int i = 0; i < 7; ++i) screen.putPixel(3 + i, 2 + i, 7);
  return screen;
}

TEST(PrinterJobs, FixtureViewPrintsByteForByte) {
  const Canvas screen = fixtureScreen();
  const ScreenArea area{&screen, 2, 1, 10, 9};
  const std::string margin(30, '\0');
  {
    RecordingPort port;
    ScriptedChecker checker;
    ASSERT_EQ(PrintViewImage(area, settings(0, 0), 0, 480, port, checker), PrintResult::Printed);
    // Band 0, rows 0..7: the left and right columns are full, the top row is
    // bit 7, the diagonal runs from row 1 (bit 6) to row 7 (bit 0).
    const Bytes band0 = {0xFF, 0xC0, 0xA0, 0x90, 0x88, 0x84, 0x82, 0x81, 0x80, 0xFF};
    // Band 1, row 8 only: the bottom line in bit 7.
    const Bytes band1(10, 0x80);
    std::string expected = ResetPrinterBytes(0);
    expected += std::string{27, '*', 6, 40, 0} + margin + std::string(band0.begin(), band0.end()) + "\r\n";
    expected += std::string{27, '*', 6, 40, 0} + margin + std::string(band1.begin(), band1.end()) + "\r\n";
    expected += "\r\n" + ResetPrinterBytes(0);
    EXPECT_EQ(port.out, expected);
  }
  {
    RecordingPort port;
    ScriptedChecker checker;
    ASSERT_EQ(PrintViewImage(area, settings(1, 3), 1, 480, port, checker), PrintResult::Printed);
    // The band of columns 9 down to 2 (column 9 is bit 7, the diagonal's
    // column c bit c - 2), then columns 1 and 0 in bits 7 and 6 with six
    // blank positions for the columns left of the area.
    const Bytes right = {0xFF, 0x80, 0x81, 0x82, 0x84, 0x88, 0x90, 0xA0, 0xFF};
    const Bytes left = {0xC0, 0xC0, 0x40, 0x40, 0x40, 0x40, 0x40, 0x40, 0xC0};
    std::string expected = ResetPrinterBytes(1);
    expected += std::string{27, 'K', 39, 0} + margin + std::string(right.begin(), right.end()) + "\r\n";
    expected += std::string{27, 'K', 39, 0} + margin + std::string(left.begin(), left.end()) + "\r\n";
    expected += "\r\n" + ResetPrinterBytes(1);
    EXPECT_EQ(port.out, expected);
  }
}

TEST(PrinterJobs, OutOfPaperThenOkRestartsFromTheTopAfterAReset) {
  const Canvas screen = fixtureScreen();
  const ScreenArea area{&screen, 2, 1, 10, 9};
  RecordingPort clean;
  ScriptedChecker quiet;
  ASSERT_EQ(PrintViewImage(area, settings(0, 0), 0, 480, clean, quiet), PrintResult::Printed);

  RecordingPort port;
  port.failAt = 20;  // a column byte of the first band
  port.failure = kPrinterOutOfPaper;
  ScriptedChecker checker;
  checker.answers = {PrinterCheck::Retry};
  ASSERT_EQ(PrintViewImage(area, settings(0, 0), 0, 480, port, checker), PrintResult::Printed);
  EXPECT_EQ(checker.troubles, std::vector<int>{kPrinterOutOfPaper});
  // What went out before the trouble, then the whole picture from its reset.
  ASSERT_GT(port.out.size(), clean.out.size());
  const std::string before = port.out.substr(0, port.out.size() - clean.out.size());
  EXPECT_EQ(port.out.substr(before.size()), clean.out);
  EXPECT_EQ(before, clean.out.substr(0, before.size()));

  RecordingPort refused;
  refused.failAt = 0;
  refused.failure = kPrinterNotReady;
  ScriptedChecker cancelled;
  cancelled.answers = {PrinterCheck::Abort};
  EXPECT_EQ(PrintViewImage(area, settings(0, 0), 0, 480, refused, cancelled), PrintResult::Aborted);
  EXPECT_TRUE(refused.out.empty());
  EXPECT_EQ(refused.finished, 0);
}

TEST(PrinterJobs, AKeyAtTheEndOfABandCancelsWithAReset) {
  const Canvas screen = fixtureScreen();
  const ScreenArea area{&screen, 2, 1, 10, 9};
  RecordingPort port;
  ScriptedChecker checker;
  checker.cancelAt = 0;
  EXPECT_EQ(PrintViewImage(area, settings(2, 0), 0, 480, port, checker), PrintResult::Aborted);
  const std::string reset = ResetPrinterBytes(2);
  // Reset, one band of 7 rows with its line end, then the reset of the cancel.
  EXPECT_EQ(port.out.size(), reset.size() + 5 + 30 + 10 + 2 + reset.size());
  EXPECT_EQ(port.out.substr(port.out.size() - reset.size()), reset);
  EXPECT_EQ(PrintViewImage(ScreenArea{}, settings(0, 0), 0, 480, port, checker), PrintResult::NothingToPrint);
}

const std::string kIbmReset = {24, 27, '3', 24};

class TextJobs : public ::testing::Test {
 protected:
  std::filesystem::path file(const std::string& text) {
    const std::filesystem::path path = dir_ / "LIST.TXT";
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  test::TempDir dir_;
};

TEST_F(TextJobs, LinesGoOutWithTheIbmResetAndCrLf) {
  const std::filesystem::path path = file("ab\r\n\nc");
  RecordingPort port;
  ScriptedChecker checker;
  EXPECT_EQ(PrintTextFile(path, PrintedFileDisposal::Keep, port, checker), 0);
  EXPECT_EQ(port.out, kIbmReset + "ab\r\n\r\nc\r\n");
  EXPECT_TRUE(std::filesystem::exists(path));
  EXPECT_EQ(PrintTextFile(dir_ / "none", PrintedFileDisposal::Keep, port, checker), kPrintFileNotFound);
}

TEST_F(TextJobs, RetryWritesTheSameCharacterAgain) {
  const std::filesystem::path path = file("xyz\n");
  RecordingPort port;
  port.failAt = 2;  // after the reset and 'x': the 'y'
  port.failure = kPrinterNotReady;
  ScriptedChecker checker;
  checker.answers = {PrinterCheck::Retry};
  EXPECT_EQ(PrintTextFile(path, PrintedFileDisposal::Empty, port, checker), 0);
  EXPECT_EQ(port.out, kIbmReset + "xyz\r\n");
  EXPECT_EQ(test::readFileText(path), "");
}

TEST_F(TextJobs, DisposalAfterAWholePrintOnly) {
  const std::filesystem::path path = file("one\ntwo\n");
  RecordingPort port;
  ScriptedChecker checker;
  EXPECT_EQ(PrintTextFile(path, PrintedFileDisposal::Delete, port, checker), 0);
  EXPECT_FALSE(std::filesystem::exists(path));

  file("one\ntwo\n");
  RecordingPort cancelled;
  ScriptedChecker cancelling;
  cancelling.cancelAt = 1;  // after 'n' of "one"
  EXPECT_EQ(PrintTextFile(path, PrintedFileDisposal::Delete, cancelled, cancelling), kPrintCancelled);
  EXPECT_EQ(cancelled.out, kIbmReset + "on" + kIbmReset);
  EXPECT_EQ(test::readFileText(path), "one\ntwo\n");

  RecordingPort broken;
  broken.failAt = 3;
  broken.failure = kPrinterOutOfPaper;
  ScriptedChecker aborting;
  EXPECT_EQ(PrintTextFile(path, PrintedFileDisposal::Empty, broken, aborting), kPrinterOutOfPaper);
  EXPECT_EQ(test::readFileText(path), "one\ntwo\n");
}

}  // namespace
}  // namespace velmo
