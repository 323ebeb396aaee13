#pragma once
// SIGINT and SIGTERM during a batch run: while an InterruptSignals lives,
// either signal is only noted, so that the run can stop as F8 stops it and
// keep what it recorded. A second signal of the same kind ends the program
// at once, as it would have without us.

#include <atomic>
#include <string>

namespace velmo {

class InterruptSignals {
 public:
  InterruptSignals();
  ~InterruptSignals();
  InterruptSignals(const InterruptSignals&) = delete;
  InterruptSignals& operator=(const InterruptSignals&) = delete;

  // The signal that arrived first, 0 while none did.
  static int received();
  // True once a signal arrived, for loops on other threads that poll a flag.
  static const std::atomic<bool>& stopFlag();
  // "interrupted (SIGINT)", "terminated (SIGTERM)".
  static std::string describe(int signal);
  // The exit code of a program ended by `signal`: 128 + its number.
  static int exitCode(int signal) { return 128 + signal; }
};

}  // namespace velmo
