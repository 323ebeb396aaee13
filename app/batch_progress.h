#pragma once
// Progress of a long batch run on a terminal: the model time reached, the
// share of the time loop done and the time left at the pace so far, redrawn
// at most four times a second. Nothing is written when standard error is
// not a terminal.

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <string>

#include "engine/run_events.h"
#include "model/model_context.h"

namespace velmo {

// "left 1:02:03" (hours grow into days: "left 3 d 04:05:06") for a run that
// has done `shareDone` (0..1) of its work in `elapsedSeconds`; "left ?"
// while nothing can be told.
std::string formatTimeLeft(double elapsedSeconds, double shareDone);

class BatchProgress : public RunEvents {
 public:
  BatchProgress(const ModelContext& model, std::FILE* out, bool enabled);
  ~BatchProgress() override;

  HandledEvent handleNextEvent() override;
  // Clears the progress line, if one was shown.
  void finish();

 private:
  const ModelContext& model_;
  std::FILE* out_;
  bool enabled_;
  bool shown_ = false;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_;
  // The engine asks after every step, and a step may take nanoseconds: the
  // clock is read once in `stepsPerReading_` asks, a number that doubles
  // while readings come less than a millisecond apart and halves when they
  // come more than ten apart.
  std::uint32_t stepsPerReading_ = 1;
  std::uint32_t stepsToReading_ = 1;
  std::chrono::steady_clock::time_point lastReading_;
};

}  // namespace velmo
