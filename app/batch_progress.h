#pragma once
// Progress of a long batch run on a terminal: the model time reached and the
// share of the time loop done, redrawn at most four times a second. Nothing
// is written when standard error is not a terminal.

#include <chrono>
#include <cstdio>

#include "engine/run_events.h"
#include "model/model_context.h"

namespace velmo {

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
  std::chrono::steady_clock::time_point next_;
};

}  // namespace velmo
