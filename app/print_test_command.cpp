/*
 * Runs the printer test from the command line without a TMainApp. The arguments are checked first,
 * then the start options and the configuration fill a plain AppState, from which the printer
 * device and its port are made. A pattern drawn in memory goes through PrintViewImage, the routine
 * the application's own jobs use, with a checker that reports on standard error instead of asking.
 */
#include "app/print_test_command.h"

#include <cstdio>
#include <string>
#include <vector>

#include "app/config_file.h"
#include "app/environment.h"
#include "app/mode_command_line.h"
#include "app/printing.h"
#include "app/start_options.h"
#include "model/core/cp866.h"
#include "print/printer_checker_ui.h"
#include "print/printer_device.h"
#include "ui/platform/canvas.h"
#include "ui/platform/screen_mode.h"

namespace velmo {
namespace {

constexpr int kPatternWidth = 240;
constexpr int kPatternHeight = 64;

// A frame, both diagonals, a scale of short ticks, a chequered block and
// the program's name: every bit position of a band and both edges show.
Canvas testPattern() {
  Canvas canvas(kPatternWidth, kPatternHeight);
  canvas.clear();
  canvas.setColour(15);
  canvas.rectangle(0, 0, kPatternWidth - 1, kPatternHeight - 1);
  canvas.line(0, 0, kPatternWidth - 1, kPatternHeight - 1);
  canvas.line(0, kPatternHeight - 1, kPatternWidth - 1, 0);
  // A tick stands at every tenth column. Most rise 4 pixels from the bottom row, 63 up to 60; at
  // multiples of 50 they rise 8, up to row 56.
  for (int x = 0; x < kPatternWidth; x += 10) canvas.line(x, kPatternHeight - 1, x, kPatternHeight - (x % 50 ? 4 : 8));
  for (int y = 4; y < 20; ++y)
    for (int x = 4; x < 20; ++x)
      if ((x + y) % 2 == 0) canvas.putPixel(x, y, 15);
  canvas.outTextXY(60, 28, "VELMO printer test");
  return canvas;
}

// No one to ask on the console: printer trouble is reported and ends it.
class ConsoleChecker final : public PrinterChecker {
 public:
  // Keeps a reference to the port for its error text, so the port must outlive the checker.
  explicit ConsoleChecker(const DevicePrinterPort& port) : port_(port) {}
  // Any result but 0 ends the job, since there is no user to put paper in and answer.
  PrinterCheck check(int ioResult, bool) override {
    if (ioResult == 0) return PrinterCheck::Go;
    const TextPair text = ioResult == kPrinterOutOfPaper ? PrinterOutOfPaperText() : PrinterNotReadyText();
    // The shared texts are in code page 866 and may begin with the centring mark \x03; the console
    // gets UTF-8 without that mark.
    std::string plain = cp866ToUtf8(text.english);
    if (!plain.empty() && plain.front() == '\x03') plain.erase(0, 1);
    std::fprintf(stderr, "velmo: %s (%s)\n", plain.c_str(), port_.lastError().c_str());
    return PrinterCheck::Abort;
  }

 private:
  const DevicePrinterPort& port_;
};

// A device that is a command is shown after a bar: the arguments lp and -s give "|lp -s". The size
// test keeps a space from following the bar itself.
std::string describe(const std::optional<PrinterDevice>& device) {
  if (!device) return "?";
  if (device->kind == PrinterDevice::Kind::File) return device->file.string();
  std::string command = "|";
  for (const std::string& argument : device->arguments) command += (command.size() > 1 ? " " : "") + argument;
  return command;
}

}  // namespace

int runPrintTestCommand(int argc, char** argv) {
  constexpr const char* kUsage = "usage: velmo --print-test [-Tdir] [-Fdir]\n";
  std::vector<std::string> rest;
  // Option arguments are collected for parseStartOptions; anything else is bad usage and ends with
  // 2 before a file is read.
  for (const CommandLineItem& item : parseModeCommandLine(commandArguments(argc, argv), "--print-test", {})) {
    if (item.kind != CommandLineItem::Kind::Argument || !isOptionArgument(item.text)) {
      std::fprintf(stderr, "velmo: unexpected %s\n%s", std::string(item.text).c_str(), kUsage);
      return 2;
    }
    rest.emplace_back(item.text);
  }
  const std::string homeDir = programDirectory(argv[0]);
  const StartOptions start =
      parseStartOptions(rest, homeDir, [](std::string_view name) { return environmentValue(name); });
  AppState state;
  state.tempDir = start.tempDir;
  const ConfigReadResult config = readConfigFile(start.workDir, homeDir);
  // A malformed file is the one status that stops the command here; the others go on to
  // applyConfigAtStart.
  if (config.status == ConfigStatus::InvalidFormat) {
    std::fprintf(stderr, "velmo: %s is not a valid configuration\n", kConfigFileName);
    return 1;
  }
  applyConfigAtStart(state, config);
  const std::optional<PrinterDevice> device = ConfiguredPrinterDevice(state);
  DevicePrinterPort port(device);
  ConsoleChecker checker(port);
  const Canvas pattern = testPattern();
  // The bit-image commands as printing from the configured screen mode sends them.
  const std::optional<ScreenMode> mode = screenMode(state.screenModeIndex);
  // An index that names no screen mode falls back to the pattern's own height, 64.
  const int screenHeight = mode ? mode->height : kPatternHeight;
  const PrintResult result = PrintViewImage(ScreenArea{&pattern, 0, 0, kPatternWidth, kPatternHeight}, state.printer,
                                            state.printer.graphPlacement, screenHeight, port, checker);
  if (result != PrintResult::Printed) return 1;
  std::printf("test pattern %dx%d: %zu bytes to %s\n", kPatternWidth, kPatternHeight, port.bytesWritten(),
              describe(device).c_str());
  return 0;
}

}  // namespace velmo
