// The chain walk and its loops on small models compiled and run headless.

#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <filesystem>

#include "engine/model_runner.h"
#include "model/core/cp866.h"
#include "tests/support/headless_model.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using test::HeadlessModel;
using test::RecordingGraph;

std::vector<float> rounded(std::vector<float> v, float unit) {
  for (float& x : v) x = std::round(x / unit) * unit;
  return v;
}

TEST(RunLoop, RangeLoopRunsNintOfItsCountByRepeatedAddition) {
  HeadlessModel m;
  // t:1 is the loop's iteration number.
  ASSERT_EQ(m.run("t FOR (0, 1, 0.1); OUTPUT t, t:1; StepOut 0.1; next"), kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 11);
  const std::vector<float> k = m.graph().curve(1);
  ASSERT_EQ(k.size(), 11u);
  for (int i = 0; i < 11; ++i) EXPECT_EQ(k[std::size_t(i)], float(i + 1));
  // Accumulated time: 0, 0.1, ..., close to 1 but not recomputed from k.
  EXPECT_NEAR(m.graph().curve(0).back(), 1.0, 1e-6);
}

TEST(RunLoop, RecordsElevenPointsForStepOutOfATenthWithAFinerStep) {
  HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 1, 0.01); OUTPUT t; StepOut 0.1; next"), kModelRunning) << m.message();
  ASSERT_EQ(m.graph().sampleCount(), 11);
  const std::vector<float> t = rounded(m.graph().curve(0), 0.01f);
  for (int i = 0; i < 11; ++i) EXPECT_NEAR(t[std::size_t(i)], 0.1 * i, 1e-6) << i;
  EXPECT_FLOAT_EQ(m.graph().timeMin(), 0);
  ASSERT_TRUE(m.graph().lastRange.has_value());  // a time graph is drawn against its window
  EXPECT_DOUBLE_EQ(m.graph().lastRange->stop, 1);
}

TEST(RunLoop, StepOutZeroRecordsNothing) {
  HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 1, 0.25); OUTPUT t; StepOut 0; next"), kModelRunning) << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 0);
}

TEST(RunLoop, EarlierElementsSeeTheCurrentStepAndLaterOnesThePrevious) {
  HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 0.75, 0.25); a = b; b = t; c = b; OUTPUT a, c; StepOut 0.25; next"),
            kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().curve(0), (std::vector<float>{0, 0, 0.25f, 0.5f}));
  EXPECT_EQ(m.graph().curve(1), (std::vector<float>{0, 0.25f, 0.5f, 0.75f}));
}

TEST(RunLoop, StopInputEndsTheLoopAfterTheIterationThatSetIt) {
  HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 10, 1) (s); s = t >= 3; OUTPUT t; StepOut 1; next"), kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().curve(0), (std::vector<float>{0, 1, 2, 3}));
}

TEST(RunLoop, EveryPassOfAnOuterLoopStartsTheInnerModelAfresh) {
  HeadlessModel m;
  ASSERT_EQ(m.run("one = 1; k FOR [1, 2, 3]; t FOR (0, 0.3, 0.1); i INT(1, -9, 9) (one) (0.5);"
                  "OUTPUT i; StepOut 0.1; next; next"),
            kModelRunning)
      << m.message();
  const RecordingGraph& g = m.graph();
  EXPECT_EQ(g.sampleCount(), 4);
  for (int member = 0; member < 3; ++member) {
    EXPECT_EQ(g.curve(member), g.curve(0)) << member;
  }
  EXPECT_FLOAT_EQ(g.curve(0)[0], 0.55f);  // initial 0.5, then 0.5 h
}

TEST(RunLoop, OuterLoopValuesReachTheInnerParameters) {
  HeadlessModel m;
  ASSERT_EQ(m.run("k FOR [2, 5]; t FOR (0, 0.2, 0.1); g U(k) (t); OUTPUT g; StepOut 0.1;"
                  "next; next"),
            kModelRunning)
      << m.message();
  EXPECT_FLOAT_EQ(m.graph().curve(0).back(), 0.4f);
  EXPECT_FLOAT_EQ(m.graph().curve(1).back(), 1.0f);
}

TEST(RunLoop, ALaterPassThatRunsLongerAddsRecordsWithEarlierColumnsMissing) {
  HeadlessModel m;
  // The stop input ends the time loop at t = k.
  ASSERT_EQ(m.run("k FOR [1, 2]; t FOR (0, 5, 1) (s); s = t >= k; OUTPUT t; StepOut 1; next; next"),
            kModelRunning)
      << m.message();
  const RecordingGraph& g = m.graph();
  ASSERT_EQ(g.sampleCount(), 3);
  const std::vector<float> first = g.curve(0);
  EXPECT_EQ(first[0], 0);
  EXPECT_EQ(first[1], 1);
  EXPECT_TRUE(std::isnan(first[2]));
  EXPECT_EQ(g.curve(1), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(g.rewinds, 2);  // each member drew from the first record again
}

TEST(RunLoop, FamilyLegendsNameTheOuterLoopValues) {
  HeadlessModel m;
  ASSERT_EQ(m.run("k FOR [1, 2.5]; t FOR (0, 1, 1); OUTPUT t; next; next"), kModelRunning)
      << m.message();
  EXPECT_EQ(cp866ToUtf8(m.graph().legends[0]), "t при k=1");
  EXPECT_EQ(cp866ToUtf8(m.graph().legends[1]), "t при k=2.5");
}

TEST(RunLoop, SingleLevelLegendIsTheSignalName) {
  HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 1, 1); y = 2*t; OUTPUT y; next"), kModelRunning) << m.message();
  EXPECT_EQ(m.graph().legends[0], "y");
}

TEST(RunLoop, OutputAtAnOuterLevelRecordsOnePointPerOuterValue) {
  HeadlessModel m;
  ASSERT_EQ(m.run("k FOR (1, 3, 1); e = k; t FOR (0, 1, 0.5); i INT(1, -99, 99) (e); next;"
                  "OUTPUT e, i; StepOut 1; next"),
            kModelRunning)
      << m.message();
  // e is set in the outer walk; i holds what the inner loop left: k * (0.5 ... ).
  EXPECT_EQ(m.graph().curve(0), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(m.graph().sampleCount(), 3);
}

TEST(RunLoop, ModelWithoutLoopOrGraphIsRefused) {
  HeadlessModel noLoop;
  EXPECT_EQ(noLoop.run("a = 1"), kModelFailed);
  EXPECT_EQ(noLoop.message(), "в модели нет ни одного цикла");
  HeadlessModel noGraph;
  EXPECT_EQ(noGraph.run("t FOR (0, 1, 1); next"), kModelFailed);
  EXPECT_EQ(noGraph.message(), "не задано ни одного графика");
}

// Events: the application stops the run on cmStop once it has been asked
// a given number of times.
class ScriptedEvents : public RunEvents {
 public:
  std::deque<HandledEvent> events;
  int polls = 0;
  HandledEvent handleNextEvent() override {
    ++polls;
    if (events.empty()) return HandledEvent{};
    HandledEvent e = events.front();
    events.pop_front();
    return e;
  }
};

HandledEvent command(std::uint16_t c) {
  HandledEvent e;
  e.empty = false;
  e.stillCommand = true;
  e.command = c;
  return e;
}

TEST(RunLoop, StopCommandEndsTheRunAfterTheCurrentStep) {
  HeadlessModel m;
  ScriptedEvents events;
  // Two quiet steps (each poll ends at the empty event), then F8.
  events.events = {HandledEvent{}, HandledEvent{}, command(RunEvents::cmStop)};
  RunServices services;
  services.events = &events;
  EXPECT_EQ(m.run("t FOR (0, 10, 1); OUTPUT t; StepOut 1; next", services), kModelCompiled);
  EXPECT_EQ(m.message(), "Моделирование прервано");
  EXPECT_EQ(m.graph().sampleCount(), 3);
}

TEST(RunLoop, HandledEventsAreDrainedAndOnlyStopOrQuitStop) {
  HeadlessModel m;
  ScriptedEvents events;
  HandledEvent notCommand;
  notCommand.empty = false;
  events.events = {command(5), notCommand, HandledEvent{}, command(0x100 | RunEvents::cmQuit)};
  RunServices services;
  services.events = &events;
  EXPECT_EQ(m.run("t FOR (0, 10, 1); OUTPUT t; StepOut 1; next", services), kModelCompiled);
  EXPECT_EQ(m.graph().sampleCount(), 2);  // quit's low byte counts; stopped in the second poll
}

TEST(RunLoop, QuitAsModalEndStateStops) {
  HandledEvent e;
  e.modalEndState = RunEvents::cmQuit;
  EXPECT_TRUE(eventStopsRun(e));
  EXPECT_FALSE(eventStopsRun(command(117)));
  EXPECT_TRUE(eventStopsRun(command(RunEvents::cmStop)));
}

TEST(RunLoop, InvalidKindBeforeTheFirstLoopFailsTheRun) {
  HeadlessModel m;
  // The recompile of the loop body must not cover the failure with success.
  EXPECT_EQ(m.run("f FLOAD(); t FOR (0, 1, 0.5); OUTPUT t; next"), kModelFailed);
  EXPECT_EQ(m.message(), "?VODuzid-F-недопустимый тип элемента: FLOAD ");
  EXPECT_EQ(m.graph().sampleCount(), 0);
}

TEST(RunLoop, InvalidKindInTheBodyEndsTheLoopAfterTheWalk) {
  HeadlessModel m;
  EXPECT_EQ(m.run("t FOR (0, 1, 0.5); f FTREND(1); y = t + 1; OUTPUT y; next"), kModelFailed);
  EXPECT_EQ(m.message(), "?VODuzid-F-недопустимый тип элемента: FTREND");
  // The walk went on to y in that step; the loop then stopped before recording.
  EXPECT_EQ(m.graph().sampleCount(), 0);
  EXPECT_EQ(m.context.root->elements->next->next->state()[0].value(), 1);
}

TEST(RunLoop, NotEnoughMemoryForAGraphEndsTheRun) {
  HeadlessModel m;
  ASSERT_TRUE(m.compile("t FOR (0, 100, 1); OUTPUT t; StepOut 1; next"));
  // Room for two records above the reserve the recorder keeps.
  m.budget.setCapacity(m.budget.used() + 10000 + 2 * 8);
  RunModel(m.context, m.withGraphs());
  EXPECT_EQ(m.status(), kModelFailed);
  EXPECT_EQ(m.message(), "Мало памяти для графика");
  EXPECT_EQ(m.graph().sampleCount(), 2);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

class FakeResearch : public ResearchHooks {
 public:
  explicit FakeResearch(bool single) : single_(single) {}
  bool singleRun() const override { return single_; }
  int paramCount() const override { return 1; }
  float current(int) const override { return 7.5f; }
  int axisX() const override { return 1; }
  int axisY() const override { return 0; }

 private:
  bool single_;
};

const char* const kResearchModel =
    "k FOR [1, 2, 3]; t FOR (0, 1, 0.5); g U(k) (t); OUTPUT g; next; next";

TEST(RunLoop, AResearchFixesTheOuterLoopAndRunsItsBodyOnce) {
  test::HeadlessModel m;
  FakeResearch research(false);
  RunServices services;
  services.research = &research;
  ASSERT_EQ(m.run(kResearchModel, services), kModelRunning) << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 0);  // a research run records nothing
  const ElementRecord* g = m.context.root->elements->next->next;
  EXPECT_EQ(g->params()[0].value(), 7.5);  // the body was compiled with k = 7.5
  EXPECT_EQ(g->state()[0].value(), 7.5);   // and ran to t = 1
}

TEST(RunLoop, AResearchSingleRunRecordsWithoutItsAxesInTheLegend) {
  test::HeadlessModel m;
  FakeResearch research(true);
  RunServices services;
  services.research = &research;
  ASSERT_EQ(m.run(kResearchModel, services), kModelRunning) << m.message();
  EXPECT_EQ(m.graph().curve(0), (std::vector<float>{0, 3.75f, 7.5f}));
  EXPECT_EQ(m.graph().legends[0], "g");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The example models a user starts from run to their end and fill every
// graph they describe, along the program's own road (both compile passes).
TEST(ExampleModels, RunToTheirEnd) {
  const std::filesystem::path dir = test::sourceDir() / "examples";
  const std::filesystem::path scratch = std::filesystem::temp_directory_path();
  int models = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".MOD") continue;
    SCOPED_TRACE(entry.path().filename().string());
    ++models;
    test::HeadlessModel m;
    ModelRunner runner(&m.budget, &m.host);
    const RunServices services = m.withGraphs();
    RunReport report;
    ASSERT_TRUE(runner.prepare(entry.path().string(), scratch.string() + "/", services, report))
        << cp866ToUtf8(report.message);
    if (runner.context().ResearchView != nullptr) {
      // A parameter study runs node by node, not as one run (its own tests).
      ReleaseModelRoot(runner.context());
      continue;
    }
    runner.runPrepared(services, report);
    EXPECT_EQ(report.stage, RunReport::Stage::Finished) << cp866ToUtf8(report.message);
    for (const auto& graph : m.host.graphs) {
      if (graph) {
        EXPECT_GT(graph->sampleCount(), 0);
      }
    }
  }
  EXPECT_GT(models, 0);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(RunLoop, ACountNearerToZeroRunsNothingButTheFamilyStillAdvances) {
  test::HeadlessModel m;
  // (-0.6 - 0)/1 + 1 = 0.4 iterations: none.
  ASSERT_EQ(m.run("k FOR [1, 2]; t FOR (0, -0.6, 1); OUTPUT t; next; next"), kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 0);
  EXPECT_EQ(cp866ToUtf8(m.graph().legends[1]), "t при k=2");
}

TEST(RunLoop, AStepOutBelowTheStepRecordsEveryStepUpToTheStopTime) {
  test::HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 1, 0.1); OUTPUT t; StepOut 0.01; StopOut 0.5; next"), kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 6);  // t = 0 ... 0.5
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(RunLoop, ADescendingLoopRecordsWithANegativeOutputStep) {
  test::HeadlessModel every;  // the default step, a 300th of the span, is below the loop's
  ASSERT_EQ(every.run("t FOR (1, 0, -0.25); OUTPUT t; next"), kModelRunning) << every.message();
  EXPECT_EQ(every.graph().curve(0), (std::vector<float>{1, 0.75f, 0.5f, 0.25f, 0}));
  test::HeadlessModel second;
  ASSERT_EQ(second.run("t FOR (1, 0, -0.25); OUTPUT t; StepOut -0.5; next"), kModelRunning)
      << second.message();
  EXPECT_EQ(second.graph().curve(0), (std::vector<float>{1, 0.5f, 0}));
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

using test::HeadlessModel;

const ElementRecord* elementNamed(HeadlessModel& m, const char* name) {
  return m.context.root ? FindElement(m.context, name) : nullptr;
}

// A loop entered for the first time keeps the body the compile before the
// run made, unless something the body's compile reads has changed since:
// then, as every later pass, it is compiled again and its constants see the
// values of now.
TEST(RunLoop, AFirstEntryKeepsTheCompiledBodyOnlyWhileNothingItReadsChanged) {
  HeadlessModel kept;
  ASSERT_TRUE(kept.compile("t FOR (0, 1, 0.5); y U(2) (t); OUTPUT y; StepOut 0.5; next"));
  const ElementRecord* before = elementNamed(kept, "y");
  RunModel(kept.context, kept.withGraphs());
  ASSERT_EQ(kept.status(), kModelRunning) << kept.message();
  EXPECT_EQ(elementNamed(kept, "y"), before);
  EXPECT_EQ(kept.graph().curve(0), (std::vector<float>{0, 1, 2}));

  // a is 0 when the gain of y is compiled and 5 once the walk before the
  // loop has run: the loop compiles its body again and y takes the 5.
  HeadlessModel changed;
  ASSERT_EQ(changed.run("a V(0, 5); t FOR (0, 1, 0.5); y U(a) (t); OUTPUT y; StepOut 0.5; next"),
            kModelRunning)
      << changed.message();
  EXPECT_EQ(changed.graph().curve(0), (std::vector<float>{0, 2.5, 5}));

  // The inner loop's second entry starts from its initial values again.
  HeadlessModel passes;
  ASSERT_EQ(passes.run("k FOR [1, 2]; t FOR (0, 1, 0.5); i INT(1, -99, 99) (k);"
                       "OUTPUT i; StepOut 0.5; next; next"),
            kModelRunning)
      << passes.message();
  EXPECT_EQ(passes.graph().curve(0), (std::vector<float>{0.25, 0.75, 1.25}));
  EXPECT_EQ(passes.graph().curve(1), (std::vector<float>{0.5, 1.5, 2.5}));
}

}  // namespace
}  // namespace velmo
