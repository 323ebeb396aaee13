/*
 * Records SIGINT and SIGTERM in static variables while an object lives, and puts the former
 * handlers back afterwards. The handler only stores; the run has to poll received() or stopFlag()
 * and stop by itself. As the saved handlers are static too, two objects must not overlap.
 */
#include "app/interrupt_signals.h"

#include <csignal>

namespace velmo {

namespace {

// A signal handler can only reach the process's own state.
volatile std::sig_atomic_t receivedSignal = 0;
// A separate atomic, because sig_atomic_t gives no guarantee between threads.
std::atomic<bool> stopRequested{false};
static_assert(std::atomic<bool>::is_always_lock_free, "set from a signal handler");
struct sigaction previousInt;
struct sigaction previousTerm;

extern "C" void noteSignal(int signal) {
  // Keeps the first signal: a SIGTERM after a SIGINT does not change what received() reports.
  if (receivedSignal == 0) receivedSignal = signal;
  stopRequested.store(true);
}

}  // namespace

InterruptSignals::InterruptSignals() {
  // Reset before the handlers are installed; done afterwards, it could wipe out a signal that had
  // just arrived.
  receivedSignal = 0;
  stopRequested.store(false);
  struct sigaction action = {};
  action.sa_handler = noteSignal;
  sigemptyset(&action.sa_mask);
  // The first signal is ours; the next one finds the default again.
  action.sa_flags = SA_RESETHAND;
  sigaction(SIGINT, &action, &previousInt);
  sigaction(SIGTERM, &action, &previousTerm);
}

InterruptSignals::~InterruptSignals() {
  sigaction(SIGINT, &previousInt, nullptr);
  sigaction(SIGTERM, &previousTerm, nullptr);
}

int InterruptSignals::received() { return receivedSignal; }

const std::atomic<bool>& InterruptSignals::stopFlag() { return stopRequested; }

std::string InterruptSignals::describe(int signal) {
  if (signal == SIGINT) return "interrupted (SIGINT)";
  if (signal == SIGTERM) return "terminated (SIGTERM)";
  return "stopped by signal " + std::to_string(signal);
}

}  // namespace velmo
