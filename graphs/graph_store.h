#pragma once
// The store of recorded series that every graph view owns: one record per
// recording instant, one single-precision value per curve, and the ranges the
// drawing needs. The engine's recorder (through the view's output sink) and
// the frequency analysis write it; drawing, graph files and table export
// read it.
//
// The settings that graph files carry as one 4400-byte block live here too
// (`GraphSettings`), because half of them are the store's own ranges and
// counters; the rest are the view's display settings that sit between them.

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace velmo {

class MemoryBudget;

inline constexpr int kMaxGraphCurves = 256;
// Entry 0 of the 257-entry arrays is the horizontal axis, entry i + 1 curve i.
inline constexpr int kAxisEntries = kMaxGraphCurves + 1;

// A value that was not recorded: all 32 bits set (a NaN, so compare bits).
inline constexpr std::uint32_t kMissingValueBits = 0xFFFFFFFFu;
// TimeMin and TimeMax hold this pattern until the first record.
inline constexpr std::uint32_t kUnsetTimeBits = 0x0000FFFFu;
// The largest magnitude the ranges start from: the single 0x7F7FC99E (3.4E38).
inline constexpr std::uint32_t kRangeLimitBits = 0x7F7FC99Eu;

inline float MissingValue() { return std::bit_cast<float>(kMissingValueBits); }
inline bool IsMissingValue(float v) { return std::bit_cast<std::uint32_t>(v) == kMissingValueBits; }
inline float UnsetTime() { return std::bit_cast<float>(kUnsetTimeBits); }
inline bool IsUnsetTime(float t) { return std::bit_cast<std::uint32_t>(t) == kUnsetTimeBits; }
inline float RangeLimit() { return std::bit_cast<float>(kRangeLimitBits); }

// AxesFlags bits.
inline constexpr std::uint8_t kAxesOff = 0x01;
inline constexpr std::uint8_t kZeroGapBridged = 0x02;  // a 0 is skipped, the line bridges it
inline constexpr std::uint8_t kZeroGapBroken = 0x04;   // a 0 is skipped, the line breaks there

// The first group of a graph view's fields, in the order graph files hold
// them. Kept naturally aligned in memory; graphs/graph_settings_block.h maps
// it to the packed 4400-byte form field by field.
struct GraphSettings {
  std::int32_t SampleCount = 0;
  float TimeMin = 0;
  float TimeMax = 0;
  std::uint8_t AxesFlags = 0;
  std::uint8_t ScaleSeparate = 0;
  std::uint8_t AxesScaleSeparate = 0;
  std::array<std::uint8_t, kMaxGraphCurves> CurveVisible{};
  std::array<float, kAxisEntries> DisplayScale{};
  std::array<float, kAxisEntries> CurveScale{};
  float XMin = 0;
  float XMax = 0;
  std::array<float, kMaxGraphCurves> CurveMin{};
  std::array<float, kMaxGraphCurves> CurveMax{};
  float ZMin = 0;
  float ZMax = 0;
  float YMin = 0;
  float YMax = 0;
  std::uint8_t LegendOff = 0;
};

// Record k (from 0) belongs to the k-th recording instant; records are
// addressed by index, kNoRecord standing for the end of the list.
using RecordIndex = std::int32_t;
inline constexpr RecordIndex kNoRecord = -1;

class GraphStore {
 public:
  // A store of curveCount curves (clamped to 1..256) with no records:
  // SampleCount 0, the times unset, every CurveMin 3.4E38 and CurveMax
  // -3.4E38; the other settings are zero for the view to initialise.
  GraphStore(MemoryBudget& budget, int curveCount);
  ~GraphStore();
  GraphStore(const GraphStore&) = delete;
  GraphStore& operator=(const GraphStore&) = delete;

  // Bytes a record is charged: its link and N singles.
  static std::int64_t RecordBytes(int curveCount) { return 4 + 4 * std::int64_t{curveCount}; }

  int N() const { return n_; }
  std::int32_t SampleCount() const { return settings.SampleCount; }
  float TimeMin() const { return settings.TimeMin; }
  float TimeMax() const { return settings.TimeMax; }
  float CurveMin(int j) const { return settings.CurveMin[static_cast<std::size_t>(j)]; }
  float CurveMax(int j) const { return settings.CurveMax[static_cast<std::size_t>(j)]; }

  RecordIndex SampleList() const { return settings.SampleCount > 0 ? 0 : kNoRecord; }
  RecordIndex SampleTail() const { return settings.SampleCount - 1; }
  RecordIndex Next(RecordIndex k) const { return k + 1 < settings.SampleCount ? k + 1 : kNoRecord; }

  std::span<float> Record(RecordIndex k);
  std::span<const float> Record(RecordIndex k) const;
  // N missing values: the contents of a freshly allocated record.
  std::vector<float> BlankRecord() const;

  // Links a copy of record (N values) at the end and updates the ranges.
  // False, with nothing changed, when the budget cannot give its bytes.
  bool AppendSample(double x, std::span<const float> record);
  // The same in two halves, for a writer that fills the record in place:
  // a record of N missing values linked at the end (empty, with nothing
  // changed, when the budget is short), then the ranges updated for it.
  std::span<float> LinkBlankRecord();
  void CompleteAppend(double x);
  // Updates the ranges for an existing record whose values a later member
  // of a family has just written.
  void UpdateSample(double x, RecordIndex record);
  // Links a copy of a record as a graph file holds it: SampleCount grows,
  // the ranges stay as the file gave them. False when the budget is short.
  bool LinkRecord(std::span<const float> record);

  // The record written last and whether incremental drawing stops there
  // (set by UpdateSample, cleared by AppendSample).
  RecordIndex CurrentRecord() const { return current_; }
  bool StopAtCurrent() const { return stopAtCurrent_; }
  // Incremental drawing walks from the first record again: the current
  // record becomes the tail.
  void RewindCurrent();
  // Drawing has reached the current record.
  void ClearStopAtCurrent() { stopAtCurrent_ = false; }

  // Releases every record and resets the ranges, as a new store.
  void Clear();

  GraphSettings settings;

 private:
  void ExtendRanges(float t, std::span<const float> record);
  void ResetRanges();
  // The first value of record k; room for one more record at the end (a
  // new chunk when the last is full).
  float* place(std::size_t k) const;
  float* nextRecordPlace();

  MemoryBudget& budget_;
  int n_;
  // The records in chunks of 2^chunkShift_ records each, about 64 KB: a
  // long run grows without moving what it recorded.
  int chunkShift_;
  std::vector<std::unique_ptr<float[]>> chunks_;
  std::int64_t charged_ = 0;
  RecordIndex current_ = kNoRecord;
  bool stopAtCurrent_ = false;
};

}  // namespace velmo
