#pragma once
// Where printing sends its bytes, and who decides what happens after each
// write. The I/O results are those of the printer port: 0 for a good write,
// or the printer conditions below.

#include <string_view>

namespace velmo {

inline constexpr int kPrinterNotReady = 152;
inline constexpr int kPrinterOutOfPaper = 159;
inline constexpr int kPrinterWriteFault = 160;
inline constexpr int kPrinterHardwareFailure = 162;

class PrinterPort {
 public:
  virtual ~PrinterPort() = default;
  // Sends the bytes; the I/O result of the write.
  virtual int write(std::string_view bytes) = 0;
  // The end of a job: everything handed over (a print program has taken
  // all and ended well); the I/O result.
  virtual int finish() { return 0; }
};

// The verdict of a check after a write.
enum class PrinterCheck : int {
  Go = 0,
  Abort = -1,
  Retry = -2,
  // The user answered Yes to the cancel question: the job resets the
  // printer and aborts.
  Cancelled = -3,
};

class PrinterChecker {
 public:
  virtual ~PrinterChecker() = default;
  // After a write with that I/O result: a printer condition asks to retry
  // or abort; with askCancel and a good write, a key pressed meanwhile asks
  // whether to cancel.
  virtual PrinterCheck check(int ioResult, bool askCancel) = 0;
};

}  // namespace velmo
