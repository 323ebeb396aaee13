#pragma once
// When a batch run stops before its end: a signal, or a limit of the
// command line (--max-time SECONDS, --max-steps N). The check sits in the
// run's event poll, which the engine calls after every step of the time
// loop, and answers with the Stop command, as F8 does in the window.

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>

#include "engine/run_events.h"

namespace velmo {

struct BatchLimits {
  double maxSeconds = 0;       // 0: no limit
  std::uint64_t maxSteps = 0;  // 0: no limit
};

enum class BatchStopReason { None, Signal, MaxTime, MaxSteps };

class BatchStopCheck : public RunEvents {
 public:
  // `inner` handles the steps that go on; `signal` says which signal
  // arrived (0: none).
  BatchStopCheck(RunEvents& inner, BatchLimits limits, std::function<int()> signal);

  HandledEvent handleNextEvent() override;

  BatchStopReason reason() const { return reason_; }
  int signal() const { return signal_; }
  std::uint64_t steps() const { return steps_; }
  // What the user is told when the run stopped early.
  std::string message() const;

 private:
  BatchStopReason check();

  RunEvents& inner_;
  BatchLimits limits_;
  std::function<int()> signalSource_;
  std::chrono::steady_clock::time_point start_;
  std::uint64_t steps_ = 0;
  bool polling_ = false;  // inside the polls that follow one step
  BatchStopReason reason_ = BatchStopReason::None;
  int signal_ = 0;
};

}  // namespace velmo
