// The grid operations of a research: refinement and its undoing, the limit
// of 4096 values, range changes, slices, the sweeps and the steps.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "model/core/cp866.h"
#include "tests/research/research_fixture.h"

namespace velmo {
namespace {

// One parameter with `values` grid values 1, 2, ...
std::unique_ptr<test::CompiledResearch> oneParameter(int values, const std::string& body = "f = a + t;") {
  return test::CompiledResearch::fromText("a FOR (1, " + std::to_string(values) +
                                          ", 1);\n t FOR (0, 1, 0.5);\n  " + body +
                                          "\n next;\n RESEARCH f;\nnext;");
}

std::unique_ptr<test::CompiledResearch> twoParameters(int a, int b, const std::string& body = "f = a*b + t;") {
  return test::CompiledResearch::fromText("a FOR (1, " + std::to_string(a) + ", 1);\n b FOR (1, " +
                                          std::to_string(b) + ", 1);\n  t FOR (0, 1, 0.5);\n   " +
                                          body + "\n  next;\n  RESEARCH f;\n next;\nnext;");
}

TEST(ResearchGrid, RefiningByFourAndBack) {
  auto r = oneParameter(3);
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchRecord& rec = r->record();
  rec.NodeIndex[1] = 2;
  r->state().Refine(1, 2);
  EXPECT_EQ(rec.NodeCount[1], 9);
  EXPECT_EQ(rec.NodeIndex[1], 5);  // 2 -> 3 -> 5
  EXPECT_EQ(rec.Step[1], 0.25f);
  r->state().Refine(1, -2);
  EXPECT_EQ(rec.NodeCount[1], 3);
  EXPECT_EQ(rec.NodeIndex[1], 2);
  EXPECT_EQ(rec.Step[1], 1.0f);
  r->state().Refine(2, 3);  // a criterion is not refined
  EXPECT_EQ(rec.gridCount(2), 1);
}

TEST(ResearchGrid, TemporaryRefinementIsUndoneWithTheOdometerAtTheEnd) {
  auto r = twoParameters(3, 4);
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchRecord& rec = r->record();
  rec.Status = rsPaused;
  r->state().RefineChosen(0, 1, true);
  EXPECT_EQ(rec.RefineActive, 1);
  EXPECT_EQ(rec.NodeCount[1], 5);
  EXPECT_EQ(rec.NodeCount[2], 7);
  r->state().EndRefinement();
  EXPECT_EQ(rec.RefineActive, 0);
  EXPECT_EQ(rec.NodeCount[1], 3);
  EXPECT_EQ(rec.NodeCount[2], 4);
  EXPECT_EQ(rec.NodeIndex[1], 3);
  EXPECT_EQ(rec.NodeIndex[2], 4);
  EXPECT_EQ(rec.RefineParamA, 0);
  // A refinement when the round is over stays.
  rec.Status = rsFinished;
  r->state().RefineChosen(1, 1, false);
  EXPECT_EQ(rec.RefineActive, 0);
  EXPECT_EQ(rec.NodeCount[1], 5);
}

TEST(ResearchGrid, RefiningBeyond4096ValuesIsRefused) {
  auto accepted = oneParameter(2048);
  ASSERT_TRUE(accepted->compiled()) << accepted->message();
  EXPECT_TRUE(accepted->state().RefineAllowed(1));
  accepted->record().Status = rsFinished;
  accepted->state().RefineChosen(1, 1, false);
  EXPECT_EQ(accepted->record().NodeCount[1], 4095);

  auto refused = oneParameter(2049);
  ASSERT_TRUE(refused->compiled()) << refused->message();
  EXPECT_FALSE(refused->state().RefineAllowed(1));
  ASSERT_EQ(refused->port.errors.size(), 1u);
  EXPECT_EQ(cp866ToUtf8(refused->port.errors[0]),
            "\x03Слишком много делений!\r\x03Измените шаг или диапазон параметров!");
  // A parameter that is not shown is held to the limit too.
  auto hidden = test::CompiledResearch::fromText(
      "a FOR (1, 3000, 1);\n b FOR (1, 2, 1);\n  c FOR (1, 2, 1);\n   t FOR (0, 1, 0.5);\n"
      "    f = a;\n   next;\n   RESEARCH f;\n  next;\n next;\nnext;");
  ASSERT_TRUE(hidden->compiled()) << hidden->message();
  hidden->record().Status = rsFinished;
  hidden->state().RefineChosen(1, 1, false);
  EXPECT_EQ(hidden->record().NodeCount[1], 3000);
  EXPECT_EQ(hidden->port.errors.size(), 1u);
}

TEST(ResearchGrid, WideningByTheCurrentMinimumAddsOneValueAndNarrowingDeletesNodes) {
  auto r = twoParameters(3, 3);
  ASSERT_TRUE(r->compiled()) << r->message();
  r->runRound();
  ASSERT_EQ(r->state().StoredNodes, 9);
  ResearchRecord& rec = r->record();
  rec.Status = rsFinished;
  r->port.rangeAnswers = {1.0f};  // the current minimum of a
  r->state().ChangeRangeMin(1);
  EXPECT_EQ(rec.NodeCount[1], 4);
  EXPECT_EQ(rec.RangeMin[1], 0.0f);
  EXPECT_EQ(rec.Status, rsWaiting);
  EXPECT_EQ(r->state().StoredNodes, 9);

  r->port.rangeAnswers = {2.0f};  // b up to 2: the value 3 goes
  r->state().ChangeRangeMax(2);
  EXPECT_EQ(rec.NodeCount[2], 2);
  EXPECT_EQ(rec.RangeMax[2], 2.0f);
  EXPECT_EQ(r->state().StoredNodes, 6);
  for (const ResultNode* n : test::allNodes(r->state())) EXPECT_LE(n->Value[2], 2.0f);
  EXPECT_EQ(rec.NodeIndex[1], 1);
  // The rest of the widened grid is computed next.
  r->runRound();
  EXPECT_EQ(r->state().StoredNodes, 8);

  // Refused for a criterion and while the zone is viewed: no dialog.
  r->port.rangeAnswers = {-5.0f};
  r->state().ChangeRangeMin(3);
  rec.ZoneView = 1;
  r->state().ChangeRangeMin(1);
  rec.ZoneView = 0;
  EXPECT_EQ(r->port.rangeAnswers.size(), 1u);
  // A narrowing the user does not confirm changes nothing.
  r->port.rangeAnswers = {2.0f};
  r->port.answerConfirm = false;
  r->state().ChangeRangeMin(1);
  EXPECT_EQ(rec.NodeCount[1], 4);
  EXPECT_EQ(r->state().StoredNodes, 8);
}

TEST(ResearchGrid, WideningPastTheLimitIsRefused) {
  auto r = oneParameter(4000);
  ASSERT_TRUE(r->compiled()) << r->message();
  r->port.rangeAnswers = {-200.0f};
  r->state().ChangeRangeMin(1);
  EXPECT_EQ(r->record().NodeCount[1], 4000);
  EXPECT_EQ(r->port.errors.size(), 1u);
}

TEST(ResearchGrid, WithoutEnabledValuesOfTheThirdParameterNoNodeIsInTheSlice) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n b FOR (1, 2, 1);\n  c FOR (1, 2, 1);\n   t FOR (0, 1, 0.5);\n"
      "    f = a;\n   next;\n   RESEARCH f;\n  next;\n next;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  r->runRound();
  ASSERT_EQ(r->state().StoredNodes, 8);
  int inSlice = 0;
  for (const ResultNode* n : test::allNodes(r->state())) inSlice += r->state().InSlice(*n, true);
  EXPECT_EQ(inSlice, 4);  // the first value of a, the shown axes b and c
  for (auto& mask : r->record().NodeMask) mask = 0;
  for (const ResultNode* n : test::allNodes(r->state())) EXPECT_FALSE(r->state().InSlice(*n, true));
}

// A port whose recompile for single runs fails, as with a model edited
// into an error meanwhile.
class FailingRecompile : public test::RecordingPort {
 public:
  int ended = 0;
  bool prepareSingleRun(const std::string&, std::string& message) override {
    message = "oops";
    return false;
  }
  void endSingleRuns() override { ++ended; }
};

TEST(ResearchRun, AFailedPrepareSingleRunAbandonsTheSingleRuns) {
  FailingRecompile port;
  ResearchState s("X.RSH", &port);
  s.record().ParamCount = 1;
  s.record().CriterionCount = 1;
  EXPECT_FALSE(s.PrepareSingleRun(""));
  EXPECT_FALSE(s.SingleRun);
  EXPECT_EQ(s.record().Status, rsPaused);
  EXPECT_EQ(s.record().PassCounter, 0);
  EXPECT_EQ(port.ended, 1);
  ASSERT_EQ(port.errors.size(), 1u);
  EXPECT_EQ(cp866ToUtf8(port.errors[0]), "\x03Ошибка загрузки модели:~oops");
}

TEST(ResearchRun, SingleRunsAtAClickedPointSweepOnlyTheOtherParameters) {
  // PassCounter -4 computes the clicked point's shown values for the grid
  // values of the other parameters; the shown ones stay where clicked.
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 3, 1);\n b FOR (1, 2, 1);\n  c FOR (1, 2, 1);\n   t FOR (0, 1, 0.5);\n"
      "    f = a + b + c;\n   next;\n   RESEARCH f;\n  next;\n next;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchRecord& rec = r->record();
  ASSERT_EQ(rec.AxisX, 3);
  ASSERT_EQ(rec.AxisY, 2);
  for (int j = 1; j <= 3; ++j) rec.NodeMask[std::size_t(j)] |= 1;  // every value of a
  rec.Current[2] = 1.5f;  // the clicked point, between the grid values
  rec.Current[3] = 1.25f;
  rec.PassCounter = -4;
  r->runRound();
  EXPECT_EQ(rec.Status, rsPaused);
  std::vector<float> as;
  for (const ResultNode* n : test::allNodes(r->state())) {
    EXPECT_EQ(n->Value[2], 1.5f);
    EXPECT_EQ(n->Value[3], 1.25f);
    as.push_back(n->Value[1]);
  }
  std::sort(as.begin(), as.end());
  EXPECT_EQ(as, (std::vector<float>{1, 2, 3}));
}

TEST(ResearchRun, TheReplacementRuleReplacesACriterionWhereItsConditionHolds) {
  auto r = oneParameter(3);
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchState& s = r->state();
  s.record().ReplacedCriterion = 1;
  s.ConditionText = "a-1";      // holds (non-zero) except at a = 1
  s.ReplacementText = "a*100";  // names the node's own axis values
  r->runRound();
  ASSERT_EQ(s.StoredNodes, 3);
  for (const ResultNode* n : test::allNodes(s)) {
    const float a = n->Value[1];
    EXPECT_EQ(n->Value[3], a + 1) << a;  // the run's value f = a + t at t = 1 is kept
    EXPECT_EQ(n->Value[2], a == 1 ? a + 1 : a * 100) << a;
  }
  s.RestoreReplacedCriterion();
  for (const ResultNode* n : test::allNodes(s)) EXPECT_EQ(n->Value[2], n->Value[1] + 1);
}

TEST(ResearchRun, TheIndexedDuplicateSearchFindsWhatTheWalkOfBothListsFinds) {
  ResearchState s("DUP.RSH");
  ResearchRecord& r = s.record();
  r.ParamCount = 2;
  r.CriterionCount = 1;
  r.AxisX = 2;
  r.AxisY = 1;
  const float steps[] = {0.1f, 3};
  for (int i = 1; i <= 2; ++i) {
    r.Step[std::size_t(i)] = steps[i - 1];
    r.RangeMin[std::size_t(i)] = -1;
    r.NodeCount[std::size_t(i)] = 40;
  }
  std::mt19937 random(5);
  std::uniform_real_distribution<float> near(-0.2f, 0.2f);
  auto place = [&](float a, float b) {
    r.Current[1] = a;
    r.Current[2] = b;
    s.AddNode();
  };
  // Nodes on the grid, just beside it and between grid values.
  for (int k = 0; k < 300; ++k) {
    const int i = int(random() % 40), j = int(random() % 40);
    place(s.GridValue(1, i + 1) + near(random) * steps[0], s.GridValue(2, j + 1) + near(random) * steps[1]);
  }
  place(0.45f, 7.5f);
  r.PassCounter = 1;  // no restriction: the duplicate test alone
  int found = 0;
  for (int k = 0; k < 20000; ++k) {
    const bool onGrid = k % 2 == 0;
    const int i = int(random() % 40), j = int(random() % 40);
    const float a = s.GridValue(1, i + 1) + (onGrid ? 0 : near(random) * 3 * steps[0]);
    const float b = s.GridValue(2, j + 1) + (onGrid ? 0 : near(random) * 3 * steps[1]);
    r.Current[1] = a;
    r.Current[2] = b;
    bool walked = false;
    for (const ResultNode* n : test::allNodes(s)) walked = walked || s.IsAtCurrentNode(*n);
    ASSERT_EQ(s.SkipNode(), walked) << a << " " << b;
    found += walked;
  }
  EXPECT_GT(found, 300);  // both answers occur often
}

TEST(ResearchRun, TheSaveTimerRunsOnAcrossMidnight) {
  EXPECT_EQ(ElapsedHundredths(500, 100), 400);
  EXPECT_EQ(ElapsedHundredths(100, 8639900), 200);  // 23:59:59 to 00:00:01
  // A research saved at 23:50 saves itself again at 00:06:40.
  auto r = oneParameter(3);
  ASSERT_TRUE(r->compiled());
  r->state().LastSave = (23 * 60 + 50) * 6000;
  r->port.clock = 400 * 100;
  r->state().ResearchStep(*r->worker);
  EXPECT_TRUE(std::filesystem::exists(r->state().resultFile()));
}

TEST(ResearchRun, StatusTextsAreFifteenCharacters) {
  for (std::uint8_t s = rsFinished; s <= rsSimulating; ++s) {
    const std::string text = StatusText(s);
    EXPECT_EQ(text.size(), 15u) << int(s);
  }
  EXPECT_EQ(cp866ToUtf8(StatusText(rsError)), "Ошибка RESEARCH");
  EXPECT_EQ(cp866ToUtf8(StatusText(rsWaiting)), "Ждите ответа...");
}

// A runner that stops the run of chosen nodes, as F8 would.
class InterruptingRunner : public NodeRunner {
 public:
  explicit InterruptingRunner(NodeRunner& inner) : inner_(inner) {}
  int interruptions = 0;
  NodeOutcome runNode(const ResearchRecord& record) override {
    if (interruptions > 0) {
      --interruptions;
      NodeOutcome stopped;
      stopped.modelStatus = kModelCompiled;
      return stopped;
    }
    return inner_.runNode(record);
  }

 private:
  NodeRunner& inner_;
};

TEST(ResearchRun, AnInterruptedNodeIsComputedAgainOnContinue) {
  auto r = oneParameter(5);
  ASSERT_TRUE(r->compiled()) << r->message();
  InterruptingRunner runner(*r->worker);
  r->state().ResearchStep(runner);
  runner.interruptions = 1;
  r->state().ResearchStep(runner);
  EXPECT_EQ(r->record().Status, rsPaused);
  EXPECT_EQ(r->state().StoredNodes, 1);
  ASSERT_EQ(r->port.information.size(), 1u);
  EXPECT_EQ(cp866ToUtf8(r->port.information[0]), "\x03Исследование прервано!");
  // F9: the sweeps start again from the interrupted node.
  r->record().Status = rsWaiting;
  r->state().RestartSweeps();
  r->state().ResearchStep(runner);
  EXPECT_EQ(r->state().StoredNodes, 2);
  EXPECT_EQ(r->state().NewNodes.head ? r->state().NewNodes.head->Value[1] : r->state().PlacedNodes.head->Value[1], 2.0f);
  r->runRound();
  EXPECT_EQ(r->state().StoredNodes, 5);
  EXPECT_EQ(r->record().Status, rsFinished);
}

TEST(ResearchRun, NodesInsideASelectedZoneComeFirst) {
  auto r = twoParameters(4, 4);
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchRecord& rec = r->record();
  // The zone of a in 3..4 and b in 3..4 (a is AxisY, b AxisX).
  rec.ZoneMin[1] = 3;
  rec.ZoneMin[2] = 3;
  rec.ZoneSelected = 1;
  r->state().RestartSweeps();
  EXPECT_EQ(rec.PassCounter, 8);
  for (int k = 0; k < 4; ++k) r->state().ResearchStep(*r->worker);
  for (const ResultNode* n : test::allNodes(r->state())) {
    EXPECT_GE(n->Value[1], 3.0f);
    EXPECT_GE(n->Value[2], 3.0f);
  }
  r->runRound();
  EXPECT_EQ(r->state().StoredNodes, 16);
  EXPECT_EQ(rec.ZoneSelected, 0);  // cleared when the zone's sweeps ran out
}

TEST(ResearchRun, AMissingCriterionIsAResearchError) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 3, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f, g;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  r->runRound();
  EXPECT_EQ(r->record().Status, rsError);
  EXPECT_EQ(cp866ToUtf8(StatusText(r->record().Status)), "Ошибка RESEARCH");
  ASSERT_EQ(r->port.errors.size(), 1u);
  EXPECT_EQ(cp866ToUtf8(r->port.errors[0]), "\x03в RESEARCH ссылка на несуществующий элемент ~g");
  // The node keeps State 0 and the criterion found before the missing one.
  ASSERT_EQ(r->state().StoredNodes, 1);
  EXPECT_EQ(r->state().NewNodes.head->State, kNodeComputed);
  EXPECT_EQ(r->state().NewNodes.head->Value[2], 1.0f);
}

TEST(ResearchRun, AFailedRunGivesANodeWithState1ThatIsNeverPlaced) {
  auto r = oneParameter(3, "f = 1/(a-2) + t;");
  ASSERT_TRUE(r->compiled()) << r->message();
  r->runRound();
  EXPECT_EQ(r->record().Status, rsFinished);
  ASSERT_EQ(r->state().StoredNodes, 3);
  ASSERT_NE(r->state().NewNodes.head, nullptr);
  EXPECT_EQ(r->state().NewNodes.head->State, kNodeRunFailed);
  EXPECT_EQ(r->state().NewNodes.head->Value[1], 2.0f);
  EXPECT_EQ(r->state().NewNodes.head->Value[2], 0.0f);
  EXPECT_EQ(r->state().PlacedNodes.count(), 2);
}

TEST(ResearchRun, RedrawsAreThrottledAndTheResearchSavesItselfEvery1000Seconds) {
  auto r = oneParameter(6);
  ASSERT_TRUE(r->compiled()) << r->message();
  ResearchState& s = r->state();
  s.noteRedraw(0, 5);  // the last redraw took 0.05 s
  r->port.clock = 100;
  s.ResearchStep(*r->worker);  // 1 s later: redrawn
  const int afterFirst = r->port.redraws;
  EXPECT_GE(afterFirst, 1);
  s.noteRedraw(100, 50);
  r->port.clock = 200;
  r->record().RangeMax[2] = 1e30f;  // nothing moves the range any more
  r->record().RangeMin[2] = -1e30f;
  s.ResearchStep(*r->worker);
  EXPECT_EQ(r->port.redraws, afterFirst);  // 1 s after a redraw of 0.5 s
  r->port.clock = 700;
  s.ResearchStep(*r->worker);
  EXPECT_EQ(r->port.redraws, afterFirst + 1);  // 6 s >= 10 x 0.5 s

  // No save before 1000 s since the last one; then one at the next node.
  EXPECT_FALSE(std::filesystem::exists(s.resultFile()));
  r->port.clock = 100000 - 1;
  s.ResearchStep(*r->worker);
  EXPECT_FALSE(std::filesystem::exists(s.resultFile()));
  r->port.clock = 100000;
  s.ResearchStep(*r->worker);
  EXPECT_TRUE(std::filesystem::exists(s.resultFile()));
  EXPECT_FALSE(s.Modified);
  EXPECT_EQ(s.LastSave, 100000);
}

}  // namespace
}  // namespace velmo
