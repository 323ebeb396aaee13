/*
 * Covers the graph view as the object that settings are written to and that the engine records
 * into. Samples arrive through the sink interface, land in the view's store, and new points are
 * handed on to a painter. The lifecycle calls then decide from LoadError, Modified, GraphFile and
 * the sample count whether the view is valid or a question about saving is due. The remaining
 * tests cover names made from the model's file and a stream form that refers to the graph file.
 */
#include "graphs/graph_view.h"

#include <gtest/gtest.h>

#include <bit>
#include <filesystem>

#include "io/compressed_file_stream.h"
#include "graphs/graph_lifecycle.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

TEST(GraphView, InitGivesTheStartingSettings) {
  MemoryBudget budget;
  for (std::uint8_t mode : {kOrderTime, kOrderTrack, kOrderIzometr, kOrderAcsonometr}) {
    TGraphView v(budget, 3, mode);
    const GraphSettings& s = v.Settings();
    EXPECT_EQ(v.CurveCount, 3);
    EXPECT_EQ(s.SampleCount, 0);
    EXPECT_TRUE(IsUnsetTime(s.TimeMin) && IsUnsetTime(s.TimeMax));
    EXPECT_EQ(s.ScaleSeparate, 1);
    // Depends on the numeric order of the modes: Time and Track come first and start with separate
    // axis scales, the two others do not.
    EXPECT_EQ(s.AxesScaleSeparate, mode <= kOrderTrack ? 1 : 0);
    EXPECT_EQ(s.CurveVisible[255], 1);
    EXPECT_EQ(s.DisplayScale[0], 1.0f);
    EXPECT_EQ(s.DisplayScale[3], 1.0f);
    EXPECT_EQ(s.DisplayScale[4], 0.0f);
    EXPECT_EQ(s.CurveScale[0], 1.0f);
    EXPECT_EQ(s.CurveScale[1], 0.0f);
    for (float f : {s.XMin, s.YMin, s.ZMin, s.CurveMin[200]}) EXPECT_EQ(bits(f), 0x7F7FC99Eu);
    for (float f : {s.XMax, s.YMax, s.ZMax, s.CurveMax[0]}) EXPECT_EQ(bits(f), 0xFF7FC99Eu);
  }
}

TEST(GraphView, GraphStatementsSetTheFields) {
  MemoryBudget budget;
  TGraphView v(budget, 2, kOrderTime);
  GraphTarget& t = v;
  t.setOrderMode(OrderMode::Izometr);
  t.setAxesOff(true);
  t.setLegendOff(true);
  t.setScaleSeparate(false);
  t.setAxesScaleSeparate(false);
  t.SetGraphTitle("T");
  t.SetCurveLegend(1, "y");
  // Only curves 0 and 1 exist; this text is dropped and GraphTexts[3] stays empty.
  t.SetCurveLegend(2, "beyond the curves");
  t.setCurveScale(0, 0.5f);
  EXPECT_EQ(v.OrderMode, kOrderIzometr);
  EXPECT_EQ(v.Settings().AxesFlags, kAxesOff);
  t.setAxesOff(false);
  EXPECT_EQ(v.Settings().AxesFlags, 0);
  EXPECT_EQ(v.Settings().LegendOff, 1);
  EXPECT_EQ(v.Settings().ScaleSeparate, 0);
  EXPECT_EQ(v.Settings().AxesScaleSeparate, 0);
  EXPECT_EQ(v.GraphTitle(), "T");
  EXPECT_EQ(v.CurveLegend(1), "y");
  EXPECT_EQ(t.CurveLegend(1), "y");
  EXPECT_EQ(v.GraphTexts[3], "");
  // A curve's factor lies one place further than its number, so curve 0 is found at slot 1.
  EXPECT_EQ(v.Settings().CurveScale[1], 0.5f);
  v.OrderMode = kOrderCarried;
  EXPECT_EQ(t.orderMode(), OrderMode::Acsonometr);
}

TEST(GraphView, RewindAndBlockTimes) {
  MemoryBudget budget;
  TGraphView v(budget, 1, kOrderTime);
  for (int k = 0; k < 5; ++k) ASSERT_TRUE(v.AppendSample(0.25 * k, std::vector<float>{1.0f}));
  v.DrawCursor = 4;
  v.DrawnCount = 4;
  v.RewindDrawing();
  EXPECT_EQ(v.DrawCursor, 0);
  EXPECT_EQ(v.NewBlock(), 4);
  EXPECT_EQ(v.DrawnCount, 0);
  EXPECT_EQ(v.BlockTime(0), 0.0f);
  // The fourth sample's time, 3 * 0.25, is exact in binary, so plain equality holds.
  EXPECT_EQ(v.BlockTime(3), 0.75f);
}

// The view is the sink the engine records into: samples go into its store,
// a later family member writes into the samples already there, and the
// drawing of new points goes to its painter.
TEST(GraphView, IsTheOutputSinkOfItsWindow) {
  // Draws nothing and only notes the arguments. It is declared before the view that gets its
  // address, so it outlives it.
  struct Recorder : GraphPainter {
    void DrawIncremental(TGraphView&, double lower, double upper, float headroom) override {
      calls.push_back({lower, upper, headroom});
    }
    std::vector<std::array<double, 3>> calls;
  } painter;
  MemoryBudget budget;
  TGraphView v(budget, 2, kOrderTime);
  GraphViewSinks sinks;
  OutputSink* sink = sinks.sinkOf(v);
  ASSERT_EQ(sink, static_cast<OutputSink*>(&v));
  EXPECT_EQ(sink->curveCount(), 2);
  EXPECT_EQ(sink->firstSample(), kNoSample);

  Real48 a(1.5L), b(-2.0L);
  // A null entry means there is no value for that curve; the store gets the missing mark in its
  // place.
  Real48* first[] = {&a, nullptr};
  ASSERT_TRUE(sink->appendValues(0.0, 0, first));
  ASSERT_TRUE(sink->appendValues(1.0, 0, first));
  EXPECT_EQ(v.store.SampleCount(), 2);
  EXPECT_EQ(v.store.Record(1)[0], 1.5f);
  EXPECT_TRUE(IsMissingValue(v.store.Record(1)[1]));
  Real48* second[] = {&b};
  const SampleIndex s0 = sink->firstSample();
  // Starts at curve 1, so the single value goes to the second column and curve 0 keeps its own.
  // The range of curve 1, empty until now, takes -2 as well.
  sink->updateValues(s0, 0.0, 1, second);
  EXPECT_EQ(v.store.Record(s0)[1], -2.0f);
  EXPECT_EQ(v.store.CurveMin(1), -2.0f);
  EXPECT_EQ(sink->nextSample(s0), 1);
  EXPECT_EQ(sink->nextSample(1), kNoSample);

  sink->drawNewPoints(AbscissaRange{0, 2});  // no painter: nothing happens
  v.SetPainter(&painter);
  sink->drawNewPoints(AbscissaRange{1, 3});
  sink->drawNewPoints(std::nullopt);
  ASSERT_EQ(painter.calls.size(), 2u);
  // The headroom is a float widened to double on both sides, so the exact comparison holds where a
  // plain 0.24 would not.
  EXPECT_EQ(painter.calls[0], (std::array<double, 3>{1, 3, 0.24f}));
  EXPECT_EQ(painter.calls[1], (std::array<double, 3>{0, 0, 0.24f}));
}

TEST(GraphLifecycle, ValidityAnswers) {
  MemoryBudget budget;
  TGraphView v(budget, 1, kOrderTime);
  EXPECT_EQ(GraphValid(v, 0, false), GraphValidity::Valid);
  v.LoadError = 2;
  EXPECT_EQ(GraphValid(v, 0, false), GraphValidity::LoadFailed);
  // With 4 the third argument decides, and the load error still set on the view plays no part.
  EXPECT_EQ(GraphValid(v, 4, true), GraphValidity::Refused);
  EXPECT_EQ(GraphValid(v, 4, false), GraphValidity::Valid);
  // The question needs changes, a name and at least one sample.
  v.Modified = 1;
  v.GraphFile = "A.GR1";
  EXPECT_EQ(GraphValid(v, 1, false), GraphValidity::Valid);
  // The sample is the last condition to be met, and it turns the answer from Valid to AskToSave.
  ASSERT_TRUE(v.AppendSample(0, std::vector<float>{1.0f}));
  EXPECT_EQ(GraphValid(v, 1, false), GraphValidity::AskToSave);
  v.GraphFile.clear();
  EXPECT_EQ(GraphValid(v, 1, false), GraphValidity::Valid);
  EXPECT_EQ(cp866ToUtf8(SaveChangedGraphsQuestion()), "Сохранять измененные графики ?");
}

// One answer serves every graph window: OK saves each modified graph under
// its own name, Cancel forgets every change; nobody is asked twice.
TEST(GraphLifecycle, BroadcastsSaveOrDiscard) {
  MemoryBudget budget;
  test::TempDir dir;
  TGraphView a(budget, 1, kOrderTime), b(budget, 1, kOrderTime), c(budget, 1, kOrderTime);
  for (TGraphView* v : {&a, &b, &c}) {
    ASSERT_TRUE(v->AppendSample(0, std::vector<float>{1.0f}));
    v->Modified = 1;
  }
  a.GraphFile = (dir / "a.GR1").string();
  b.GraphFile = (dir / "b.GR2").string();
  c.Modified = 0;
  c.GraphFile = (dir / "c.GR3").string();
  for (TGraphView* v : {&a, &b, &c}) {
    // An empty result means no save was tried, as for the unmodified c; the outcome of a save that
    // was tried is in Ok.
    auto saved = HandleGraphBroadcast(*v, cmGraphSaveIfModified);
    if (v == &c) EXPECT_FALSE(saved.has_value());
    else ASSERT_TRUE(saved && saved->Ok);
  }
  EXPECT_TRUE(std::filesystem::exists(a.GraphFile));
  EXPECT_TRUE(std::filesystem::exists(b.GraphFile));
  EXPECT_FALSE(std::filesystem::exists(c.GraphFile));
  EXPECT_EQ(GraphValid(a, 1, false), GraphValidity::Valid);

  a.Modified = b.Modified = 1;
  HandleGraphBroadcast(a, cmGraphDiscard);
  HandleGraphBroadcast(b, cmGraphDiscard);
  EXPECT_EQ(a.Modified + b.Modified, 0);
}

TEST(GraphLifecycle, WindowTitles) {
  EXPECT_EQ(GraphWindowTitle("/tmp/MOTOR.MOD", 0), "/tmp/MOTOR.GR1");
  // The index counts from 0 and the suffix from 1: 8 gives 9, then letters follow, 9 giving A and
  // 15 giving G.
  EXPECT_EQ(GraphWindowTitle("MOTOR.MOD", 8), "MOTOR.GR9");
  EXPECT_EQ(GraphWindowTitle("MOTOR.MOD", 9), "MOTOR.GRA");
  EXPECT_EQ(GraphWindowTitle("MOTOR.MOD", 15), "MOTOR.GRG");
  EXPECT_EQ(GraphWindowTitle("$", 3), "$");
  MemoryBudget budget;
  const auto view = PrepareGraphView(budget, 1, 4, kOrderTrack, "/tmp/MOTOR.MOD");
  EXPECT_EQ(view->GraphFile, "/tmp/MOTOR.GR2");
  // A new view counts as modified from the start, but with no samples it raises no question yet.
  EXPECT_EQ(view->Modified, 1);
  EXPECT_EQ(view->CurveCount, 4);
  EXPECT_EQ(view->OrderMode, kOrderTrack);
}

TEST(GraphLifecycle, StreamFormRefersToTheGraphFile) {
  MemoryBudget budget;
  test::TempDir dir;
  TGraphView v(budget, 2, kOrderTrack);
  ASSERT_TRUE(v.AppendSample(0, std::vector<float>{1.0f, 2.0f}));
  v.GraphFile = (dir / "s.GR1").string();
  v.Modified = 1;
  const std::string streamPath = (dir / "desk.bin").string();
  {
    // The inner block ends the stream's life, so that its contents are in the file before the size
    // is checked.
    auto s = CompressedFileStream::Open(streamPath, CompressedFileStream::kCreate, 1024, 4352);
    const auto saved = StoreGraphReference(*s, v);  // no file yet: saved first
    ASSERT_TRUE(saved && saved->Ok);
    EXPECT_EQ(v.Modified, 0);
    EXPECT_FALSE(StoreGraphReference(*s, v).has_value());  // the file exists now
  }
  EXPECT_EQ(test::readFileBytes(streamPath).size(), 160u);
  auto s = CompressedFileStream::Open(streamPath, CompressedFileStream::kOpenRead, 1024, 4352);
  auto loaded = LoadGraphReference(*s, budget);
  EXPECT_EQ(loaded->LoadError, 0);
  EXPECT_EQ(loaded->GraphFile, v.GraphFile);
  EXPECT_EQ(loaded->store.Record(0)[1], 2.0f);
  // The second reference in the stream names the same file, now gone. Loading still returns a
  // view, with the failure kept in LoadError for GraphValid to report.
  std::filesystem::remove(v.GraphFile);
  auto gone = LoadGraphReference(*s, budget);
  EXPECT_EQ(gone->LoadError, 1);
  EXPECT_EQ(GraphValid(*gone, 0, false), GraphValidity::LoadFailed);
}

}  // namespace
}  // namespace velmo
