/*
 * Draws a one-line progress display from inside the run's event poll. Each poll counts down to the
 * next clock reading, and a reading redraws the line once the interval has passed. Every poll
 * returns an empty event, so it never steers the run.
 */
#include "app/batch_progress.h"

namespace velmo {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(250);
constexpr auto kReadingsCloserThan = std::chrono::milliseconds(1);
constexpr auto kReadingsFurtherThan = std::chrono::milliseconds(10);
constexpr std::uint32_t kMostStepsPerReading = 256;
}

std::string formatTimeLeft(double elapsedSeconds, double shareDone) {
  // The negated tests also catch NaN.
  if (!(shareDone > 0) || !(elapsedSeconds >= 0) || shareDone > 1) return "left ?";
  // With 30 s spent and a share of 0.25, 30 * 0.75 / 0.25 gives 90 s, shown as "left 0:01:30".
  const double left = elapsedSeconds * (1 - shareDone) / shareDone;
  // Past a hundred years the figure says nothing more.
  if (!(left < 100.0 * 365 * 86400)) return "left > 100 years";
  auto seconds = static_cast<long long>(left + 0.5);
  const long long days = seconds / 86400;
  seconds %= 86400;
  char text[64];
  if (days > 0) {
    std::snprintf(text, sizeof text, "left %lld d %02lld:%02lld:%02lld", days, seconds / 3600,
                  seconds / 60 % 60, seconds % 60);
  } else {
    std::snprintf(text, sizeof text, "left %lld:%02lld:%02lld", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
  }
  return text;
}

BatchProgress::BatchProgress(const ModelContext& model, std::FILE* out, bool enabled)
    : model_(model),
      out_(out),
      enabled_(enabled),
      start_(std::chrono::steady_clock::now()),
      next_(start_ + kInterval),
      lastReading_(start_) {}

BatchProgress::~BatchProgress() { finish(); }

// Clearing shown_ makes a repeated call harmless, as when the destructor follows an explicit
// finish.
void BatchProgress::finish() {
  if (shown_) std::fputs("\r\033[K", out_);
  shown_ = false;
}

HandledEvent BatchProgress::handleNextEvent() {
  if (!enabled_ || !model_.root) return {};
  // The counter starts at 1, so the first counted poll reads the clock.
  if (--stepsToReading_ != 0) return {};
  const auto now = std::chrono::steady_clock::now();
  const auto sinceReading = now - lastReading_;
  lastReading_ = now;
  // The step count stays a power of two from 1 to 256.
  if (sinceReading < kReadingsCloserThan && stepsPerReading_ < kMostStepsPerReading) {
    stepsPerReading_ *= 2;
  } else if (sinceReading > kReadingsFurtherThan && stepsPerReading_ > 1) {
    stepsPerReading_ /= 2;
  }
  stepsToReading_ = stepsPerReading_;
  if (now < next_) return {};
  next_ = now + kInterval;
  const int level = model_.root->InnermostLevel;
  if (level < 1) return {};
  const double from = model_.LoopFrom[std::size_t(level)].value();
  const double to = model_.LoopTo[std::size_t(level)].value();
  const double t = model_.CurrentTime.value();
  // Equal bounds count as done, which avoids dividing by zero; a loop running downwards still
  // gives a positive share.
  const double share = to != from ? (t - from) / (to - from) : 1.0;
  const std::chrono::duration<double> elapsed = now - start_;
  // Small shares get more digits, so that a very long run still moves.
  const int digits = share < 0.001 ? 5 : 1;
  // The escape sequence erases what a longer previous line left behind, and without a newline the
  // text needs the explicit flush.
  std::fprintf(out_, "\rt = %-14.6g %*.*f%%  %s\033[K", t, digits + 4, digits, 100.0 * share,
               formatTimeLeft(elapsed.count(), share).c_str());
  std::fflush(out_);
  shown_ = true;
  return {};
}

}  // namespace velmo
