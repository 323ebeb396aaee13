/*
 * Runs the two print jobs on a port and a checker. JobPass sends the bytes, has each write checked
 * and keeps the last verdict and I/O result; its bool only says whether to go on, so callers read
 * outcome() to tell a retry from an abort. A picture hands the verdict up to PrintViewImage, which
 * starts over on Retry, while the text job repeats just the step that failed.
 */
#include "print/printer_jobs.h"

#include <fstream>
#include <functional>
#include <system_error>

#include "print/printer_codes.h"

namespace velmo {
namespace {

constexpr std::string_view kLineEnd = "\r\n";

// One pass of a job: each write is checked, and the first verdict other
// than Go ends the pass.
class JobPass {
 public:
  JobPass(PrinterPort& port, PrinterChecker& checker, int printerType)
      : port_(port), checker_(checker), printerType_(printerType) {}

  bool send(std::string_view bytes, bool askCancel) {
    lastIo_ = port_.write(bytes);
    return verdict(checker_.check(lastIo_, askCancel));
  }
  bool sendByte(std::uint8_t byte, bool askCancel) {
    const char c = static_cast<char>(byte);
    return send(std::string_view(&c, 1), askCancel);
  }
  bool finish() {
    lastIo_ = port_.finish();
    return verdict(checker_.check(lastIo_, false));
  }
  PrinterCheck outcome() const { return outcome_; }
  int lastIo() const { return lastIo_; }

 private:
  bool verdict(PrinterCheck check) {
    if (check == PrinterCheck::Cancelled) {
      // The reset goes straight to the port, past the check, so it raises no further question.
      // lastIo_ also keeps the result of the checked write, from which failureCode() tells a
      // cancel from printer trouble.
      port_.write(ResetPrinterBytes(printerType_));
      check = PrinterCheck::Abort;
    }
    outcome_ = check;
    return check == PrinterCheck::Go;
  }

  PrinterPort& port_;
  PrinterChecker& checker_;
  int printerType_;
  PrinterCheck outcome_ = PrinterCheck::Go;
  int lastIo_ = 0;
};

// The bands of a picture: each its bit-image command for the margin and
// `length` bytes, the blank margin, the bytes, and the line end (where a
// key pressed meanwhile may cancel).
bool printBands(JobPass& job, const std::string& command, int bands, int length,
                const std::function<std::uint8_t(int band, int i)>& byteAt) {
  // The command's column count includes this margin, so the zero bytes must be sent or the printer
  // would take later bytes as graphics.
  const std::string margin(kBandMargin, '\0');
  for (int band = 0; band < bands; ++band) {
    if (!job.send(command, false) || !job.send(margin, false)) return false;
    for (int i = 0; i < length; ++i) {
      // No cancel question inside a band: the printer is still waiting for the announced bytes and
      // would take the reset as graphics.
      if (!job.sendByte(byteAt(band, i), false)) return false;
    }
    if (!job.send(kLineEnd, true)) return false;
  }
  return true;
}

// Horizontal: bands of rows from the top, a byte per column. Vertical:
// bands of columns from the right edge leftward, a byte per row.
bool printAllBands(JobPass& job, const ScreenArea& area, const PrinterSettings& settings, int placement,
                   int screenHeight) {
  // For an area of 640 by 350 on an Epson, horizontal placement gives 44 bands, each announcing
  // 670 columns. Vertical placement gives 80 bands of 380; the first starts at column 639 and the
  // last at column 7, which covers columns 7 to 0.
  const int height = BandHeight(settings.printerType);
  if (placement == 0) {
    return printBands(job, BitImageCommand(settings, 0, screenHeight, area.width + kBandMargin),
                      (area.height + height - 1) / height, area.width,
                      [&](int band, int x) { return HorizontalBandByte(area, x, band * height, height); });
  }
  return printBands(job, BitImageCommand(settings, 1, screenHeight, area.height + kBandMargin),
                    (area.width + height - 1) / height, area.height,
                    [&](int band, int y) { return VerticalBandByte(area, y, area.width - 1 - band * height, height); });
}

PrinterCheck printPicture(const ScreenArea& area, const PrinterSettings& settings, int placement,
                          int screenHeight, PrinterPort& port, PrinterChecker& checker) {
  // A new JobPass for each attempt, so nothing of an earlier verdict is left.
  JobPass job(port, checker, settings.printerType);
  const std::string reset = ResetPrinterBytes(settings.printerType);
  if (!job.send(reset, false)) return job.outcome();
  if (!printAllBands(job, area, settings, placement, screenHeight)) return job.outcome();
  // finish() belongs to the pass: a print program that fails only at its end can still lead to a
  // retry of the whole picture.
  if (!job.send(kLineEnd, false) || !job.send(reset, false) || !job.finish()) return job.outcome();
  return PrinterCheck::Go;
}

// Writes the bytes, each again as long as the check asks to retry.
bool sendRetrying(JobPass& job, std::string_view bytes, bool askCancel) {
  // Sent one byte at a time so that a retry repeats only the character that failed and nothing
  // already printed.
  for (char c : bytes) {
    while (!job.sendByte(static_cast<std::uint8_t>(c), askCancel)) {
      if (job.outcome() != PrinterCheck::Retry) return false;
    }
  }
  return true;
}

// With a good last write, ToolkitPrinterChecker ends a job only when the user cancels, so 0 maps
// to that code.
int failureCode(const JobPass& job) { return job.lastIo() != 0 ? job.lastIo() : kPrintCancelled; }

}  // namespace

PrintResult PrintViewImage(const ScreenArea& area, const PrinterSettings& settings, int placement,
                           int screenHeight, PrinterPort& port, PrinterChecker& checker) {
  if (area.empty()) return PrintResult::NothingToPrint;
  for (;;) {
    const PrinterCheck outcome = printPicture(area, settings, placement, screenHeight, port, checker);
    if (outcome == PrinterCheck::Retry) continue;
    return outcome == PrinterCheck::Go ? PrintResult::Printed : PrintResult::Aborted;
  }
}

int PrintTextFile(const std::filesystem::path& name, PrintedFileDisposal disposal, PrinterPort& port,
                  PrinterChecker& checker) {
  std::ifstream in(name, std::ios::binary);
  std::error_code ignored;
  // On Linux a directory can be opened for reading without an error, so it needs a test of its
  // own.
  if (!in || std::filesystem::is_directory(name, ignored)) return kPrintFileNotFound;
  // The type given here is also the one a cancel resets with, so it has to match the reset below.
  JobPass job(port, checker, PrinterSettings::kIbm);
  while (!job.send(ResetPrinterBytes(PrinterSettings::kIbm), false)) {
    if (job.outcome() != PrinterCheck::Retry) return failureCode(job);
  }
  std::string line;
  while (std::getline(in, line)) {
    // Files with CR LF would otherwise send CR twice. An empty line still sends its line end, and
    // a last line without one gets it.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!sendRetrying(job, line, true) || !sendRetrying(job, kLineEnd, true)) return failureCode(job);
  }
  // The loop ends at the end of the file or on a read error, and only the first means that the
  // whole text was read.
  const bool readWell = in.eof() && !in.bad();
  in.close();
  while (!job.finish()) {
    if (job.outcome() != PrinterCheck::Retry) return failureCode(job);
  }
  // Checked after finish(), so the lines read before an error are still handed over. The disposal
  // comes after every early return, which keeps the file when the job did not complete.
  if (!readWell) return kPrintFileNotFound;
  if (disposal == PrintedFileDisposal::Empty) {
    // Opening with trunc is what empties the file; the temporary stream closes at once.
    std::ofstream(name, std::ios::binary | std::ios::trunc);
  } else if (disposal == PrintedFileDisposal::Delete) {
    std::filesystem::remove(name, ignored);
  }
  return 0;
}

}  // namespace velmo
