/*
 * Keeps records in chunks, charges each to a memory budget and maintains the running ranges. A
 * writer passes a whole record to AppendSample, or calls LinkBlankRecord, fills the span and then
 * calls CompleteAppend. The budget is asked before anything changes, so a refusal leaves the store
 * as it was. SampleCount decides both the tail and the place of the next record, so it must stay
 * in step with the chunks.
 */
#include "graphs/graph_store.h"

#include <algorithm>
#include <bit>
#include <cassert>

#include "model/core/memory_budget.h"

namespace velmo {

// The ranges rely on a missing value comparing false with every value.
static_assert((kMissingValueBits & 0x7F800000u) == 0x7F800000u && (kMissingValueBits & 0x007FFFFFu) != 0,
              "the missing value is a NaN");

namespace {

// 2^14 values (64 KB) a chunk, at least one record.
int chunkShiftFor(int curveCount) {
  // Five curves give bit_width(4) = 3, hence 2^11 = 2048 records of 5 values, 40 KB; 256 curves
  // give 64 records, the full 64 KB.
  const int recordShift = std::bit_width(static_cast<unsigned>(curveCount - 1));  // ceil(log2 N)
  return std::max(0, 14 - recordShift);
}

}  // namespace

GraphStore::GraphStore(MemoryBudget& budget, int curveCount)
    : budget_(budget), n_(std::clamp(curveCount, 1, kMaxGraphCurves)), chunkShift_(chunkShiftFor(n_)) {
  ResetRanges();
}

GraphStore::~GraphStore() { budget_.give(charged_); }

void GraphStore::ResetRanges() {
  settings.SampleCount = 0;
  settings.TimeMin = UnsetTime();
  settings.TimeMax = UnsetTime();
  // The limits start crossed so that the first counted value replaces both; a curve without one
  // keeps its minimum above its maximum.
  settings.CurveMin.fill(RangeLimit());
  settings.CurveMax.fill(-RangeLimit());
}

void GraphStore::Clear() {
  budget_.give(charged_);
  // Zeroed so that the destructor does not give the same bytes back twice.
  charged_ = 0;
  chunks_.clear();
  chunks_.shrink_to_fit();
  current_ = kNoRecord;
  stopAtCurrent_ = false;
  ResetRanges();
}

float* GraphStore::place(std::size_t k) const {
  // With 2048 records a chunk, record 5000 lies in chunk 2 at position 904.
  const std::size_t inChunk = k & ((std::size_t{1} << chunkShift_) - 1);
  return chunks_[k >> chunkShift_].get() + inChunk * static_cast<std::size_t>(n_);
}

std::span<float> GraphStore::Record(RecordIndex k) {
  assert(k >= 0 && k < settings.SampleCount);
  return {place(static_cast<std::size_t>(k)), static_cast<std::size_t>(n_)};
}

std::span<const float> GraphStore::Record(RecordIndex k) const {
  assert(k >= 0 && k < settings.SampleCount);
  return {place(static_cast<std::size_t>(k)), static_cast<std::size_t>(n_)};
}

// Must run before SampleCount grows. A new chunk is uninitialised, so the caller has to write all
// n_ values.
float* GraphStore::nextRecordPlace() {
  const auto at = static_cast<std::size_t>(settings.SampleCount);
  if ((at >> chunkShift_) == chunks_.size()) {
    chunks_.push_back(std::make_unique_for_overwrite<float[]>(static_cast<std::size_t>(n_) << chunkShift_));
  }
  return place(at);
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
    // The second distinct time fixes the direction: 10 then 8 leaves TimeMin 10 and TimeMax 8, and
    // later times are then sorted as descending.
    if (t < s.TimeMax) s.TimeMax = t;
    if (t > s.TimeMin) s.TimeMin = t;
  }
  const bool skipZero = (s.AxesFlags & (kZeroGapBridged | kZeroGapBroken)) != 0;
  // A missing value is a NaN, and a NaN compares false with everything, so
  // the comparisons alone keep it (and any stray NaN) out of the ranges;
  // written as choices, without jumps.
  float* const lowest = s.CurveMin.data();
  float* const highest = s.CurveMax.data();
  const auto n = static_cast<std::size_t>(n_);
  if (!skipZero) {
    for (std::size_t i = 0; i < n; ++i) {
      const float v = record[i];
      highest[i] = v > highest[i] ? v : highest[i];
      lowest[i] = v < lowest[i] ? v : lowest[i];
    }
    return;
  }
  for (std::size_t i = 0; i < n; ++i) {
    const float v = record[i];
    // Negative zero equals 0 too and is left out; a NaN passes this test but fails the comparisons
    // below.
    const bool counted = v != 0.0f;
    highest[i] = counted && v > highest[i] ? v : highest[i];
    lowest[i] = counted && v < lowest[i] ? v : lowest[i];
  }
}

bool GraphStore::LinkRecord(std::span<const float> record) {
  assert(record.size() == static_cast<std::size_t>(n_));
  const std::int64_t bytes = RecordBytes(n_);
  if (!budget_.take(bytes)) return false;
  // The sum of all charges is kept so that Clear and the destructor can return it in one call; it
  // counts records, not the chunks' real size.
  charged_ += bytes;
  std::copy(record.begin(), record.end(), nextRecordPlace());
  ++settings.SampleCount;
  return true;
}

bool GraphStore::AppendSample(double x, std::span<const float> record) {
  if (!LinkRecord(record)) return false;
  CompleteAppend(x);
  return true;
}

// The record counts in SampleCount at once. The span stays valid while further records are added,
// because a new chunk does not move the old ones.
std::span<float> GraphStore::LinkBlankRecord() {
  const std::int64_t bytes = RecordBytes(n_);
  if (!budget_.take(bytes)) return {};
  charged_ += bytes;
  std::fill_n(nextRecordPlace(), n_, MissingValue());
  ++settings.SampleCount;
  return Record(SampleTail());
}

// Works on the tail, so it must follow the filling of its own record before another is linked.
void GraphStore::CompleteAppend(double x) {
  ExtendRanges(static_cast<float>(x), Record(SampleTail()));
  current_ = SampleTail();
  stopAtCurrent_ = false;
}

void GraphStore::UpdateSample(double x, RecordIndex record) {
  // Ranges only widen here: a value that was overwritten still counts in them.
  ExtendRanges(static_cast<float>(x), Record(record));
  current_ = record;
  stopAtCurrent_ = true;
}

void GraphStore::RewindCurrent() {
  // In an empty store the tail is -1, which is kNoRecord.
  current_ = SampleTail();
  stopAtCurrent_ = false;
}

}  // namespace velmo
