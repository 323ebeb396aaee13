/*
 * Checks how frequency points become records of a two-curve GraphStore whose memory is charged to
 * a MemoryBudget. One path runs the whole sweep from settings; the other feeds a FreqRecorder
 * point by point, with empty points standing for frequencies without a result. The budget is
 * created before the stores that use it and outlives them.
 */
#include "freq/freq_recording.h"

#include <gtest/gtest.h>

#include "model/core/memory_budget.h"

namespace velmo {
namespace {

// The range 0.1 to 1000 is stored as its logarithm, -1 to 3, in 500 steps and so 501 records.
TEST(FreqRecordingTest, InitialValuesFillTwoFlatCurves) {
  MemoryBudget budget;
  GraphStore store(budget, kFreqCurves);
  ASSERT_TRUE(recordFrequencyCharacteristics(FreqSettings{}, store));
  EXPECT_EQ(store.SampleCount(), 501);
  EXPECT_FLOAT_EQ(store.TimeMin(), -1);
  EXPECT_FLOAT_EQ(store.TimeMax(), 3);
  EXPECT_EQ(store.settings.AxesScaleSeparate, 1);
  for (int j = 0; j < 2; ++j) {
    EXPECT_EQ(store.CurveMin(j), 0.0f);
    EXPECT_EQ(store.CurveMax(j), 0.0f);
  }
  EXPECT_EQ(budget.used(), 501 * GraphStore::RecordBytes(2));
}

TEST(FreqRecordingTest, GapsBetweenPointsKeepTheirPlaces) {
  const std::optional<FreqPoint> none;
  const FreqPoint a{1.0, {5, 6}}, b{4.0, {-7, 8}};
  const std::optional<FreqPoint> sequence[] = {none, a, none, none, b, none};

  MemoryBudget budget;
  GraphStore timeOrdered(budget, kFreqCurves);
  FreqRecorder byAbscissa(timeOrdered, kAmplitudeAndPhase);
  for (const auto& p : sequence) ASSERT_TRUE(byAbscissa.record(p));
  // Empty points before a and after b leave no record.
  ASSERT_EQ(timeOrdered.SampleCount(), 4);  // a, two gaps, b: evenly spaced from 1 to 4
  EXPECT_EQ(timeOrdered.TimeMin(), 1.0f);
  EXPECT_EQ(timeOrdered.TimeMax(), 4.0f);
  EXPECT_EQ(timeOrdered.Record(0)[0], 5.0f);
  EXPECT_TRUE(IsMissingValue(timeOrdered.Record(1)[0]));
  EXPECT_TRUE(IsMissingValue(timeOrdered.Record(2)[1]));
  EXPECT_EQ(timeOrdered.Record(3)[1], 8.0f);
  EXPECT_EQ(timeOrdered.CurveMin(0), -7.0f);
  EXPECT_EQ(timeOrdered.CurveMax(1), 8.0f);

  GraphStore plot(budget, kFreqCurves);
  FreqRecorder byCurve(plot, kAmplitudePhasePlot);  // the first curve is the abscissa
  for (const auto& p : sequence) ASSERT_TRUE(byCurve.record(p));
  // With a curve as the abscissa no even spacing is needed, so gaps are dropped and b becomes
  // record 1.
  ASSERT_EQ(plot.SampleCount(), 2);
  EXPECT_EQ(plot.Record(1)[0], -7.0f);
}

TEST(FreqRecordingTest, ShortMemoryStopsAndKeepsWhatWasRecorded) {
  // Room for eight records; the 5 spare bytes cannot hold a ninth.
  MemoryBudget budget(8 * GraphStore::RecordBytes(2) + 5);
  GraphStore store(budget, kFreqCurves);
  EXPECT_FALSE(recordFrequencyCharacteristics(FreqSettings{}, store));
  EXPECT_EQ(store.SampleCount(), 8);
  EXPECT_FLOAT_EQ(store.TimeMin(), -1);
}

}  // namespace
}  // namespace velmo
