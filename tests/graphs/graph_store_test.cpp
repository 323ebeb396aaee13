/*
 * Exercises the store that keeps a graph's samples as linked records, charged to a memory budget,
 * with the time and curve ranges beside them. A record enters complete through AppendSample, or as
 * blank space from LinkBlankRecord that is filled in place and closed by CompleteAppend; both ways
 * widen the ranges. LinkRecord adds a record without touching them, and UpdateSample takes in
 * values written later into a record already there.
 */
#include "graphs/graph_store.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>
#include <utility>
#include <vector>

#include "model/core/memory_budget.h"
// The recorder sees the store and the output records in one unit.
#include "model/output_descriptor.h"

namespace velmo {
namespace {

// Floats are compared by pattern because the blank marker is a NaN, which never equals itself.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(GraphStore, StartsEmptyWithUnsetTimesAndInvertedRanges) {
  MemoryBudget budget;
  GraphStore store(budget, 3);
  EXPECT_EQ(store.N(), 3);
  EXPECT_EQ(store.SampleCount(), 0);
  EXPECT_EQ(store.SampleList(), kNoRecord);
  EXPECT_EQ(store.SampleTail(), kNoRecord);
  EXPECT_EQ(bits(store.TimeMin()), 0x0000FFFFu);
  EXPECT_EQ(bits(store.TimeMax()), 0x0000FFFFu);
  // The minimum starts near the largest float and the maximum near the lowest, so the first value
  // counted replaces both. Slot 255 is set although the store has 3 curves.
  EXPECT_EQ(bits(store.CurveMin(255)), 0x7F7FC99Eu);
  EXPECT_EQ(bits(store.CurveMax(0)), 0xFF7FC99Eu);
  EXPECT_EQ(bits(store.BlankRecord()[2]), 0xFFFFFFFFu);
}

TEST(GraphStore, AppendLinksRecordsInOrderAndTracksRanges) {
  MemoryBudget budget;
  GraphStore store(budget, 2);
  const float m = MissingValue();
  ASSERT_TRUE(store.AppendSample(0.0, std::vector<float>{1.5f, m}));
  ASSERT_TRUE(store.AppendSample(0.5, std::vector<float>{-2.0f, 7.0f}));
  ASSERT_TRUE(store.AppendSample(1.0, std::vector<float>{0.25f, m}));
  EXPECT_EQ(store.SampleCount(), 3);
  EXPECT_EQ(store.SampleList(), 0);
  EXPECT_EQ(store.SampleTail(), 2);
  EXPECT_EQ(store.Next(1), 2);
  EXPECT_EQ(store.Next(2), kNoRecord);
  EXPECT_EQ(store.Record(1)[1], 7.0f);
  EXPECT_TRUE(IsMissingValue(store.Record(2)[1]));
  EXPECT_EQ(store.TimeMin(), 0.0f);
  EXPECT_EQ(store.TimeMax(), 1.0f);
  // Missing values take no part in the ranges.
  EXPECT_EQ(store.CurveMin(0), -2.0f);
  EXPECT_EQ(store.CurveMax(0), 1.5f);
  EXPECT_EQ(store.CurveMin(1), 7.0f);
  EXPECT_EQ(store.CurveMax(1), 7.0f);
  EXPECT_EQ(store.CurrentRecord(), 2);
  EXPECT_FALSE(store.StopAtCurrent());
}

TEST(GraphStore, DescendingTimesKeepTheFirstAsTimeMin) {
  MemoryBudget budget;
  GraphStore store(budget, 1);
  // TimeMin comes from the first sample and TimeMax from the latest, so 5, 4, 3 gives 5 and 3 with
  // no sorting.
  for (double t : {5.0, 4.0, 3.0}) ASSERT_TRUE(store.AppendSample(t, std::vector<float>{1.0f}));
  EXPECT_EQ(store.TimeMin(), 5.0f);
  EXPECT_EQ(store.TimeMax(), 3.0f);
}

TEST(GraphStore, TimeIsRoundedToSingle) {
  MemoryBudget budget;
  GraphStore store(budget, 1);
  ASSERT_TRUE(store.AppendSample(0.1, std::vector<float>{1.0f}));
  EXPECT_EQ(bits(store.TimeMin()), bits(0.1f));
}

// Bits 1 and 2 of AxesFlags keep exact zeros out of the ranges; bit 0 and
// bit 3 do not.
TEST(GraphStore, ZeroSkipFollowsAxesFlags) {
  struct Case {
    std::uint8_t flags;
    float expectedMin;
  };
  for (const Case c : {Case{0x00, 0.0f}, Case{0x01, 0.0f}, Case{0x08, 0.0f}, Case{0x02, 2.0f},
                       Case{0x04, 2.0f}, Case{0x06, 2.0f}}) {
    MemoryBudget budget;
    GraphStore store(budget, 1);
    // Must be set before the samples go in, since the ranges are widened on each append.
    store.settings.AxesFlags = c.flags;
    ASSERT_TRUE(store.AppendSample(0, std::vector<float>{0.0f}));
    ASSERT_TRUE(store.AppendSample(1, std::vector<float>{2.0f}));
    // Negative zero compares equal to zero, so the skip covers it too.
    ASSERT_TRUE(store.AppendSample(2, std::vector<float>{-0.0f}));
    EXPECT_EQ(store.CurveMin(0), c.expectedMin) << "flags " << int(c.flags);
    EXPECT_EQ(store.CurveMax(0), 2.0f) << "flags " << int(c.flags);
  }
}

// A later family member fills its column of existing records.
TEST(GraphStore, UpdateSampleWidensRangesAndStopsDrawingThere) {
  MemoryBudget budget;
  GraphStore store(budget, 2);
  const float m = MissingValue();
  ASSERT_TRUE(store.AppendSample(0, std::vector<float>{1.0f, m}));
  ASSERT_TRUE(store.AppendSample(1, std::vector<float>{2.0f, m}));
  store.RewindCurrent();
  EXPECT_EQ(store.CurrentRecord(), 1);
  RecordIndex buffer = store.SampleList();
  // Writing through Record changes the value alone; the ranges learn of it in UpdateSample.
  store.Record(buffer)[1] = -4.0f;
  store.UpdateSample(0, buffer);
  EXPECT_EQ(store.CurrentRecord(), 0);
  EXPECT_TRUE(store.StopAtCurrent());
  EXPECT_EQ(store.SampleCount(), 2);
  EXPECT_EQ(store.CurveMin(1), -4.0f);
  EXPECT_EQ(store.CurveMax(1), -4.0f);
  EXPECT_EQ(store.CurveMin(0), 1.0f);
}

TEST(GraphStore, RecordsAreChargedToTheBudgetAndGivenBack) {
  MemoryBudget budget(1000);
  {
    GraphStore store(budget, 10);  // 44 bytes a record
    EXPECT_EQ(GraphStore::RecordBytes(10), 44);
    const std::vector<float> record(10, 1.0f);
    int appended = 0;
    while (store.AppendSample(appended, record)) ++appended;
    // 22 records take 968 bytes; the 32 left are too few for a 23rd, and the refused append
    // charges nothing.
    EXPECT_EQ(appended, 1000 / 44);
    EXPECT_EQ(store.SampleCount(), appended);
    EXPECT_EQ(budget.used(), appended * 44);
    store.Clear();
    EXPECT_EQ(budget.used(), 0);
    EXPECT_EQ(store.SampleCount(), 0);
    EXPECT_TRUE(IsUnsetTime(store.TimeMin()));
    // One record stays in place so that the destructor has something to give back before the check
    // after the block.
    ASSERT_TRUE(store.AppendSample(0, record));
  }
  EXPECT_EQ(budget.used(), 0);
}

TEST(GraphStore, LinkRecordKeepsTheRanges) {
  MemoryBudget budget;
  GraphStore store(budget, 1);
  store.settings.CurveMax[0] = 10.0f;
  // 99 lies above the maximum of 10 set by hand, which still stands afterwards. No time is passed,
  // so the times stay unset too.
  ASSERT_TRUE(store.LinkRecord(std::vector<float>{99.0f}));
  EXPECT_EQ(store.SampleCount(), 1);
  EXPECT_EQ(store.CurveMax(0), 10.0f);
  EXPECT_TRUE(IsUnsetTime(store.TimeMin()));
}

// A long run fills many chunks of records: every record keeps its own
// values wherever the chunks end, for one curve (the most records a chunk)
// up to 256 (the fewest), through both ways of appending.
TEST(GraphStore, LongRunsKeepEveryRecordAcrossChunks) {
  MemoryBudget budget(std::int64_t{1} << 30);
  for (const int curves : {1, 3, 16, 256}) {
    SCOPED_TRACE(curves);
    GraphStore store(budget, curves);
    const int records = 40000 * 16 / curves + 1000;  // several chunks of 2^14 values
    // Within a run each value is different, so a record read from the wrong place shows up. The
    // largest, 895999 with 256 curves, is below 2^24 and so exact in a float.
    const auto value = [curves](int k, int j) { return static_cast<float>(k * curves + j); };
    std::vector<float> record(static_cast<std::size_t>(curves));
    for (int k = 0; k < records; ++k) {
      if (k % 2 == 0) {
        for (int j = 0; j < curves; ++j) record[static_cast<std::size_t>(j)] = value(k, j);
        ASSERT_TRUE(store.AppendSample(k, record));
      } else {
        const std::span<float> place = store.LinkBlankRecord();
        ASSERT_EQ(place.size(), record.size());
        EXPECT_TRUE(IsMissingValue(place[0]));
        for (int j = 0; j < curves; ++j) place[static_cast<std::size_t>(j)] = value(k, j);
        // Takes the ranges from the values, so it has to follow the loop that fills them. With 1,
        // 16 and 256 curves the last record is odd-numbered, and the CurveMax check below rests on
        // this call.
        store.CompleteAppend(k);
      }
    }
    ASSERT_EQ(store.SampleCount(), records);
    int k = 0;
    for (RecordIndex r = store.SampleList(); r != kNoRecord; r = store.Next(r), ++k) {
      const std::span<const float> values = std::as_const(store).Record(r);
      for (int j = 0; j < curves; ++j) ASSERT_EQ(values[static_cast<std::size_t>(j)], value(k, j)) << k << " " << j;
    }
    // A link lost on the way would end the walk early and leave k short.
    EXPECT_EQ(k, records);
    EXPECT_EQ(store.CurveMax(curves - 1), value(records - 1, curves - 1));
    EXPECT_EQ(store.CurveMin(0), 0.0f);
  }
}

}  // namespace
}  // namespace velmo
