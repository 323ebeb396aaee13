#include "app/batch_limits.h"

#include <cstdio>

#include "app/interrupt_signals.h"

namespace velmo {

namespace {
// The clock is read once in so many steps: a step may take nanoseconds.
constexpr std::uint64_t kStepsPerClockReading = 256;
}  // namespace

BatchStopCheck::BatchStopCheck(RunEvents& inner, BatchLimits limits, std::function<int()> signal)
    : inner_(inner),
      limits_(limits),
      signalSource_(std::move(signal)),
      start_(std::chrono::steady_clock::now()) {}

BatchStopReason BatchStopCheck::check() {
  if (signalSource_) {
    signal_ = signalSource_();
    if (signal_ != 0) return BatchStopReason::Signal;
  }
  if (limits_.maxSteps > 0 && steps_ >= limits_.maxSteps) return BatchStopReason::MaxSteps;
  if (limits_.maxSeconds > 0 && steps_ % kStepsPerClockReading == 0) {
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start_;
    if (elapsed.count() >= limits_.maxSeconds) return BatchStopReason::MaxTime;
  }
  return BatchStopReason::None;
}

HandledEvent BatchStopCheck::handleNextEvent() {
  // The engine asks after every step until a poll comes back empty: the
  // first ask of a round counts the step and looks at the limits.
  if (!polling_) {
    ++steps_;
    polling_ = true;
    if (reason_ == BatchStopReason::None) reason_ = check();
  }
  if (reason_ != BatchStopReason::None) {
    polling_ = false;
    HandledEvent stop;
    stop.empty = false;
    stop.stillCommand = true;
    stop.command = RunEvents::cmStop;
    return stop;
  }
  const HandledEvent handled = inner_.handleNextEvent();
  if (handled.empty) polling_ = false;
  return handled;
}

std::string BatchStopCheck::message() const {
  const std::string steps = std::to_string(steps_) + (steps_ == 1 ? " step" : " steps");
  switch (reason_) {
    case BatchStopReason::None: return {};
    case BatchStopReason::Signal:
      return InterruptSignals::describe(signal_) + " after " + steps + "; the graphs recorded so far are written";
    case BatchStopReason::MaxTime: {
      char seconds[32];
      std::snprintf(seconds, sizeof seconds, "%g", limits_.maxSeconds);
      return std::string("stopped after ") + seconds + " s (--max-time), " + steps;
    }
    case BatchStopReason::MaxSteps:
      return "stopped after " + steps + " (--max-steps)";
  }
  return {};
}

}  // namespace velmo
