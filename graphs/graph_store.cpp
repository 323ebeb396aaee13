#include "graphs/graph_store.h"

#include <algorithm>
#include <cassert>

#include "model/core/memory_budget.h"

namespace velmo {

GraphStore::GraphStore(MemoryBudget& budget, int curveCount)
    : budget_(budget), n_(std::clamp(curveCount, 1, kMaxGraphCurves)) {
  ResetRanges();
}

GraphStore::~GraphStore() { budget_.give(charged_); }

void GraphStore::ResetRanges() {
  settings.SampleCount = 0;
  settings.TimeMin = UnsetTime();
  settings.TimeMax = UnsetTime();
  settings.CurveMin.fill(RangeLimit());
  settings.CurveMax.fill(-RangeLimit());
}

void GraphStore::Clear() {
  budget_.give(charged_);
  charged_ = 0;
  values_.clear();
  values_.shrink_to_fit();
  current_ = kNoRecord;
  stopAtCurrent_ = false;
  ResetRanges();
}

std::span<float> GraphStore::Record(RecordIndex k) {
  assert(k >= 0 && k < settings.SampleCount);
  return {values_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(n_),
          static_cast<std::size_t>(n_)};
}

std::span<const float> GraphStore::Record(RecordIndex k) const {
  assert(k >= 0 && k < settings.SampleCount);
  return {values_.data() + static_cast<std::size_t>(k) * static_cast<std::size_t>(n_),
          static_cast<std::size_t>(n_)};
}

std::vector<float> GraphStore::BlankRecord() const {
  return std::vector<float>(static_cast<std::size_t>(n_), MissingValue());
}

void GraphStore::ExtendRanges(float t, std::span<const float> record) {
  GraphSettings& s = settings;
  if (IsUnsetTime(s.TimeMin)) {
    s.TimeMin = t;
    s.TimeMax = t;
  }
  // A descending loop keeps TimeMin as its first (largest) time.
  if (s.TimeMin < s.TimeMax || (s.TimeMin == s.TimeMax && t >= s.TimeMin)) {
    if (t > s.TimeMax) s.TimeMax = t;
    if (t < s.TimeMin) s.TimeMin = t;
  } else {
    if (t < s.TimeMax) s.TimeMax = t;
    if (t > s.TimeMin) s.TimeMin = t;
  }
  const bool skipZero = (s.AxesFlags & (kZeroGapBridged | kZeroGapBroken)) != 0;
  for (int j = 0; j < n_; ++j) {
    const float v = record[static_cast<std::size_t>(j)];
    if (IsMissingValue(v) || (skipZero && v == 0.0f)) continue;
    const auto i = static_cast<std::size_t>(j);
    // Written as comparisons so that a stray NaN never enters a range.
    if (v > s.CurveMax[i]) s.CurveMax[i] = v;
    if (v < s.CurveMin[i]) s.CurveMin[i] = v;
  }
}

bool GraphStore::LinkRecord(std::span<const float> record) {
  assert(record.size() == static_cast<std::size_t>(n_));
  const std::int64_t bytes = RecordBytes(n_);
  if (!budget_.take(bytes)) return false;
  charged_ += bytes;
  values_.insert(values_.end(), record.begin(), record.end());
  ++settings.SampleCount;
  return true;
}

bool GraphStore::AppendSample(double x, std::span<const float> record) {
  if (!LinkRecord(record)) return false;
  CompleteAppend(x);
  return true;
}

std::span<float> GraphStore::LinkBlankRecord() {
  const std::int64_t bytes = RecordBytes(n_);
  if (!budget_.take(bytes)) return {};
  charged_ += bytes;
  values_.resize(values_.size() + static_cast<std::size_t>(n_), MissingValue());
  ++settings.SampleCount;
  return Record(SampleTail());
}

void GraphStore::CompleteAppend(double x) {
  ExtendRanges(static_cast<float>(x), Record(SampleTail()));
  current_ = SampleTail();
  stopAtCurrent_ = false;
}

void GraphStore::UpdateSample(double x, RecordIndex record) {
  ExtendRanges(static_cast<float>(x), Record(record));
  current_ = record;
  stopAtCurrent_ = true;
}

void GraphStore::RewindCurrent() {
  current_ = SampleTail();
  stopAtCurrent_ = false;
}

}  // namespace velmo
