#include "app/batch_progress.h"

namespace velmo {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);
}

BatchProgress::BatchProgress(const ModelContext& model, std::FILE* out, bool enabled)
    : model_(model), out_(out), enabled_(enabled), next_(std::chrono::steady_clock::now() + kInterval) {}

BatchProgress::~BatchProgress() { finish(); }

void BatchProgress::finish() {
  if (shown_) std::fputs("\r\033[K", out_);
  shown_ = false;
}

HandledEvent BatchProgress::handleNextEvent() {
  if (!enabled_ || !model_.root) return {};
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return {};
  next_ = now + kInterval;
  const int level = model_.root->InnermostLevel;
  if (level < 1) return {};
  const double from = model_.LoopFrom[std::size_t(level)].value();
  const double to = model_.LoopTo[std::size_t(level)].value();
  const double t = model_.CurrentTime.value();
  const double share = to != from ? 100.0 * (t - from) / (to - from) : 100.0;
  std::fprintf(out_, "\rt = %-14.6g %5.1f%%", t, share);
  std::fflush(out_);
  shown_ = true;
  return {};
}

}  // namespace velmo
