// The printer device of this platform: the setting's forms, files appended
// to per job, print programs started without a shell, and every kind of
// trouble coming back as "not ready" within the timeout.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <fstream>

#include "print/printer_device.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Clock = std::chrono::steady_clock;
constexpr int kShortTimeoutMs = 200;

PrinterDevice program(std::vector<std::string> arguments) {
  PrinterDevice device;
  device.kind = PrinterDevice::Kind::Program;
  device.arguments = std::move(arguments);
  return device;
}

PrinterDevice file(const std::filesystem::path& path) {
  PrinterDevice device;
  device.file = path;
  return device;
}

TEST(PrinterDevice, FormsOfTheSetting) {
  EXPECT_EQ(ParsePrinterDevice("", "/work/tmp/"), file("/work/tmp/velmo.prn"));
  EXPECT_EQ(ParsePrinterDevice("  ", "/work/tmp/"), file("/work/tmp/velmo.prn"));
  EXPECT_EQ(ParsePrinterDevice("", "")->file.filename(), "velmo.prn");
  EXPECT_EQ(ParsePrinterDevice("/dev/usb/lp0", ""), file("/dev/usb/lp0"));
  EXPECT_EQ(ParsePrinterDevice("|lp -o raw", ""), program({"lp", "-o", "raw"}));
  EXPECT_EQ(ParsePrinterDevice(" | lp  -d \"office printer\" ", ""), program({"lp", "-d", "office printer"}));
  EXPECT_EQ(ParsePrinterDevice("|lp -t \"\"", ""), program({"lp", "-t", ""}));
  EXPECT_EQ(ParsePrinterDevice("|", ""), std::nullopt);
  EXPECT_EQ(ParsePrinterDevice("|lp \"open", ""), std::nullopt);
  EXPECT_EQ(ParsePrinterDevice("|\"\" x", ""), std::nullopt);
}

TEST(PrinterDevice, AFileIsAppendedToPerJob) {
  test::TempDir dir;
  {
    DevicePrinterPort port(file(dir / "out.prn"));
    EXPECT_EQ(port.write("first "), 0);
    EXPECT_EQ(port.finish(), 0);
    EXPECT_EQ(port.write("second"), 0);
  }
  EXPECT_EQ(test::readFileText(dir / "out.prn"), "first second");
  DevicePrinterPort nowhere(file(dir / "missing" / "out.prn"));
  EXPECT_EQ(nowhere.write("x"), kPrinterNotReady);
  EXPECT_FALSE(nowhere.lastError().empty());
  DevicePrinterPort unusable(std::nullopt);
  EXPECT_EQ(unusable.write("x"), kPrinterNotReady);
}

TEST(PrinterDevice, AProgramGetsTheBytesThroughAPipeWithoutAShell) {
  test::TempDir dir;
  const std::filesystem::path out = dir / "printed";
  {
    DevicePrinterPort port(program({"dd", "of=" + out.string(), "status=none"}));
    EXPECT_EQ(port.write(std::string("\x1b@bytes\0\xff", 9)), 0);
    EXPECT_EQ(port.finish(), 0);
  }
  EXPECT_EQ(test::readFileText(out), std::string("\x1b@bytes\0\xff", 9));

  // Shell words are arguments like any other: dd writes to a file of that
  // very name, and nothing runs the command in it.
  const std::string strange = "$(touch velmo-marker);x";
  DevicePrinterPort port(program({"dd", "of=" + (dir / strange).string(), "status=none"}));
  EXPECT_EQ(port.write("x"), 0);
  EXPECT_EQ(port.finish(), 0);
  EXPECT_EQ(test::readFileText(dir / strange), "x");
  EXPECT_FALSE(std::filesystem::exists("velmo-marker"));
}

TEST(PrinterDevice, ProgramTroubleIsNotReady) {
  DevicePrinterPort missing(program({"velmo-no-such-printer-program"}));
  EXPECT_EQ(missing.write("x"), kPrinterNotReady);

  // It takes the bytes and fails to pass them on.
  DevicePrinterPort failing(program({"dd", "of=/dev/full", "status=none"}));
  EXPECT_EQ(failing.write("x"), 0);
  EXPECT_EQ(failing.finish(), kPrinterNotReady);

  // The program is gone before it read anything: the closed pipe is a
  // printer that is not ready, not the end of this program.
  DevicePrinterPort gone(program({"true"}), kShortTimeoutMs);
  int result = 0;
  for (int i = 0; i < 200 && result == 0; ++i) result = gone.write(std::string(4096, 'x'));
  EXPECT_EQ(result, kPrinterNotReady);

  // A program that never ends is stopped after the timeout.
  DevicePrinterPort sleeping(program({"sleep", "30"}), kShortTimeoutMs);
  EXPECT_EQ(sleeping.write("x"), 0);
  const auto start = Clock::now();
  EXPECT_EQ(sleeping.finish(), kPrinterNotReady);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
}

TEST(PrinterDevice, ADeviceThatTakesNothingTimesOut) {
  test::TempDir dir;
  const std::filesystem::path fifo = dir / "lp";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // Nobody reads: the device refuses at once.
  DevicePrinterPort unread(file(fifo), kShortTimeoutMs);
  EXPECT_EQ(unread.write("x"), kPrinterNotReady);

  // A reader that never reads: the pipe fills, and the write gives up.
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  DevicePrinterPort stuck(file(fifo), kShortTimeoutMs);
  const auto start = Clock::now();
  int result = 0;
  for (int i = 0; i < 1000 && result == 0; ++i) result = stuck.write(std::string(4096, 'x'));
  EXPECT_EQ(result, kPrinterNotReady);
  EXPECT_LT(Clock::now() - start, std::chrono::seconds(5));
  EXPECT_GT(stuck.bytesWritten(), 0u);
  ::close(reader);
}

TEST(PrinterDevice, AFullDiskIsNotReady) {
  test::TempDir dir;
  DevicePrinterPort port(file(dir / "out.prn"));
  test::FileSizeLimit limit(100);
  ASSERT_TRUE(limit.active());
  EXPECT_EQ(port.write(std::string(50, 'a')), 0);
  EXPECT_EQ(port.write(std::string(100, 'b')), kPrinterNotReady);
}

}  // namespace
}  // namespace velmo
