#include "print/printer_jobs.h"

#include <fstream>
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

bool printHorizontal(JobPass& job, const ScreenArea& area, const PrinterSettings& settings, int screenHeight) {
  const int band = BandHeight(settings.printerType);
  const std::string margin(kBandMargin, '\0');
  for (int top = 0; top < area.height; top += band) {
    if (!job.send(BitImageCommand(settings, 0, screenHeight, area.width + kBandMargin), false)) return false;
    if (!job.send(margin, false)) return false;
    for (int x = 0; x < area.width; ++x) {
      if (!job.sendByte(HorizontalBandByte(area, x, top, band), false)) return false;
    }
    if (!job.send(kLineEnd, true)) return false;
  }
  return true;
}

bool printVertical(JobPass& job, const ScreenArea& area, const PrinterSettings& settings, int screenHeight) {
  const int band = BandHeight(settings.printerType);
  const std::string margin(kBandMargin, '\0');
  for (int right = area.width - 1; right >= 0; right -= band) {
    if (!job.send(BitImageCommand(settings, 1, screenHeight, area.height + kBandMargin), false)) return false;
    if (!job.send(margin, false)) return false;
    for (int y = 0; y < area.height; ++y) {
      if (!job.sendByte(VerticalBandByte(area, y, right, band), false)) return false;
    }
    if (!job.send(kLineEnd, true)) return false;
  }
  return true;
}

PrinterCheck printPicture(const ScreenArea& area, const PrinterSettings& settings, int placement,
                          int screenHeight, PrinterPort& port, PrinterChecker& checker) {
  JobPass job(port, checker, settings.printerType);
  const std::string reset = ResetPrinterBytes(settings.printerType);
  if (!job.send(reset, false)) return job.outcome();
  const bool bands = placement == 0 ? printHorizontal(job, area, settings, screenHeight)
                                    : printVertical(job, area, settings, screenHeight);
  if (!bands) return job.outcome();
  if (!job.send(kLineEnd, false) || !job.send(reset, false) || !job.finish()) return job.outcome();
  return PrinterCheck::Go;
}

// Writes the bytes, each again as long as the check asks to retry.
bool sendRetrying(JobPass& job, std::string_view bytes, bool askCancel) {
  for (char c : bytes) {
    while (!job.sendByte(static_cast<std::uint8_t>(c), askCancel)) {
      if (job.outcome() != PrinterCheck::Retry) return false;
    }
  }
  return true;
}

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

int PrintTextFile(const std::filesystem::path& name, TextDisposal disposal, PrinterPort& port,
                  PrinterChecker& checker) {
  std::ifstream in(name, std::ios::binary);
  std::error_code ignored;
  if (!in || std::filesystem::is_directory(name, ignored)) return kPrintFileNotFound;
  JobPass job(port, checker, PrinterSettings::kIbm);
  while (!job.send(ResetPrinterBytes(PrinterSettings::kIbm), false)) {
    if (job.outcome() != PrinterCheck::Retry) return failureCode(job);
  }
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!sendRetrying(job, line, true) || !sendRetrying(job, kLineEnd, true)) return failureCode(job);
  }
  const bool readWell = in.eof() && !in.bad();
  in.close();
  while (!job.finish()) {
    if (job.outcome() != PrinterCheck::Retry) return failureCode(job);
  }
  if (!readWell) return kPrintFileNotFound;
  if (disposal == TextDisposal::Empty) {
    std::ofstream(name, std::ios::binary | std::ios::trunc);
  } else if (disposal == TextDisposal::Delete) {
    std::filesystem::remove(name, ignored);
  }
  return 0;
}

}  // namespace velmo
