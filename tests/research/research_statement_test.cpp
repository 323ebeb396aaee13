// The RESEARCH statement and EQN: what they compile into and every
// message they give.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "model/compiler.h"
#include "model/core/cp866.h"
#include "tests/research/research_fixture.h"

namespace velmo {
namespace {

// Joins the names with commas, so criteria(3) gives "c1, c2, c3". The same list serves as criteria
// or, after a minus sign, as error flags.
std::string criteria(int n) {
  std::string list;
  for (int k = 1; k <= n; ++k) list += (k > 1 ? ", c" : "c") + std::to_string(k);
  return list;
}

std::string withCriteria(const std::string& statement) {
  return "a FOR (1, 2, 1);\n  t FOR (0, 1, 0.5);\n" + [] {
    std::string elements;
    for (int k = 1; k <= 17; ++k) elements += "    c" + std::to_string(k) + " = t;\n";
    return elements;
  }() + "    err = 0;\n  next;\n  " + statement + "\nnext;";
}

// The line counts from 0, and an empty message means that the text itself is not compared.
struct Failure {
  const char* name;
  std::string text;
  const char* message;
  int line;
};

TEST(ResearchStatement, EveryMessageOfTheStatement) {
  const Failure failures[] = {
      {"outside loops", "t FOR (0, 1, 0.5); x = t; next;\nRESEARCH x;",
       "оператор RESEARCH должен быть внутри циклов FOR-NEXT", 1},
      {"innermost loop", "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  x = t;\n  RESEARCH x;\n next;\nnext;",
       "оператор RESEARCH не должен быть в самом внутреннем цикле", 3},
      {"17 criteria", withCriteria("RESEARCH " + criteria(17) + ";"), "слишком много показателей", 21},
      {"no criterion", withCriteria("RESEARCH ;"), "слишком мало показателей", 21},
      {"17 flags", withCriteria("RESEARCH c1 - " + criteria(17) + ";"), "слишком много флагов ошибок", 21},
      {"bad character", withCriteria("RESEARCH c1, *;"), "недопустимый символ", 21},
      {"equal list neighbours",
       "a FOR [1, 2, 2, 3];\n t FOR (0, 1, 0.5);\n  x = t;\n next;\n RESEARCH x;\nnext;",
       "в списке значений цикла ~a~ два соседних значения равны", 4},
      {"4097 values", "a FOR (1, 4097, 1);\n t FOR (0, 1, 0.5);\n  x = t;\n next;\n RESEARCH x;\nnext;",
       "слишком много значений параметра ~a~ (не более 4096)", 4},
      {"list past 4096", "a FOR [0, 0.001, 5];\n t FOR (0, 1, 0.5);\n  x = t;\n next;\n RESEARCH x;\nnext;",
       "слишком много значений параметра ~a~ (не более 4096)", 4},
      {"EQN at level 0", "x EQN (0, 1, 1E-6, 1E-6) x*x-0.5;", "", 0},
      {"EQN without text", "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  x EQN (0, 1, 1E-6, 1E-6) ;",
       "Синтаксис: x EQN (xmin,xmax,epsx,epsy) f(x,...);", 2},
  };
  for (const Failure& f : failures) {
    SCOPED_TRACE(f.name);
    auto r = test::CompiledResearch::fromText(f.text);
    EXPECT_FALSE(r->compiled());
    if (*f.message) {
      EXPECT_EQ(r->message(), f.message);
    }
    EXPECT_EQ(r->errorLine(), f.line);
  }
}

// Only the outer loop a becomes a parameter; the innermost loop t does not. Criterion k therefore
// sits on axis 1 + k, which puts c16 on axis 17.
TEST(ResearchStatement, SixteenCriteriaAndFlagsWithSignalNumbers) {
  auto r = test::CompiledResearch::fromText(withCriteria("RESEARCH " + criteria(16) + " - err, c2:0;"));
  ASSERT_TRUE(r->compiled()) << r->message();
  const ResearchRecord& rec = r->record();
  EXPECT_EQ(rec.ParamCount, 1);
  EXPECT_EQ(rec.CriterionCount, 16);
  EXPECT_EQ(rec.ErrorFlagCount, 2);
  EXPECT_EQ(cp866ToUtf8(rec.AxisName[17]), "c16   ");
  // Criterion axis 17 lies beyond NodeCount's 16 entries; it still counts as one value.
  EXPECT_EQ(rec.gridCount(17), 1);
  // The last entry of the array belongs to axis 16, criterion c15, and holds one value as well.
  EXPECT_EQ(rec.NodeCount[16], 1);

  auto e = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  e INT(1, 0, 1) (t) (0);\n  err = 0;\n next;\n"
      " RESEARCH e:1 - err;\nnext;");
  ASSERT_TRUE(e->compiled()) << e->message();
  EXPECT_EQ(e->record().CriterionCount, 1);
  // The 1 written after the colon is stored as 2, while err, written without a number, gets 1.
  EXPECT_EQ(e->record().CriterionSignal[1], 2);
  EXPECT_EQ(e->record().ErrorFlagCount, 1);
  EXPECT_EQ(cp866ToUtf8(e->record().ErrorFlagName[1]), "err   ");
  EXPECT_EQ(e->record().ErrorFlagSignal[1], 1);
}

TEST(ResearchStatement, GridsOfRangeAndListLoops) {
  // The loops of the research statement's example: a (1, 3, 0.5) and k [2, 5, 3].
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 3, 0.5);\n k FOR [2, 5, 3];\n  t FOR (0, 1, 0.5);\n   f = a;\n  next;\n"
      "  RESEARCH f;\n next;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  const ResearchRecord& rec = r->record();
  // (3 - 1) / 0.5 + 1 = 5 nodes.
  EXPECT_EQ(rec.NodeCount[1], 5);
  EXPECT_EQ(rec.Step[1], 0.5f);
  EXPECT_EQ(rec.RangeMin[1], 1.0f);
  EXPECT_EQ(rec.RangeMax[1], 3.0f);
  EXPECT_EQ(rec.Step[2], 2.0f);  // the smallest spacing
  EXPECT_EQ(rec.RangeMin[2], 2.0f);
  // The neighbours of 2, 5, 3 lie 3 and 2 apart, so the step is 2. The span 5 - 2 = 3 holds 1.5
  // steps, which become 2, giving 3 nodes; the listed 3 and 5 are not grid values.
  EXPECT_EQ(rec.NodeCount[2], 3);
  EXPECT_EQ(rec.RangeMax[2], 6.0f);  // 2, 4, 6 runs past 5
  EXPECT_EQ(r->state().GridValue(2, 3), 6.0f);
  // Initial values: AxisX the last parameter, AxisY the one before it.
  EXPECT_EQ(rec.AxisX, 2);
  EXPECT_EQ(rec.AxisY, 1);
  EXPECT_EQ(rec.DisplayMode, kShowAllPoints);
  EXPECT_EQ(rec.IsolineMask, 1);
  EXPECT_EQ(rec.Status, rsWaiting);

  auto list = test::CompiledResearch::fromText(
      "a FOR [0, 1, 3];\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(list->compiled()) << list->message();
  // Three listed values give four nodes, because the step 1 also puts a node at 2.
  EXPECT_EQ(list->record().NodeCount[1], 4);
  EXPECT_EQ(list->record().Step[1], 1.0f);
  EXPECT_EQ(list->record().RangeMax[1], 3.0f);
  // A range loop 0, 1, 0.3 has 4 values (its count rounded).
  auto range = test::CompiledResearch::fromText(
      "a FOR (0, 1, 0.3);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(range->compiled()) << range->message();
  EXPECT_EQ(range->record().NodeCount[1], 4);
  // One parameter: the sweeps start at 4 (the Y axis is the first criterion).
  EXPECT_EQ(range->record().AxisY, 2);
  EXPECT_EQ(range->record().PassCounter, 4);
}

TEST(ResearchStatement, AnEquationIsAKind57RecordWithItsNumbersBeforeItsText) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  x EQN (0, 1, 1E-6, 1E-6) x * x - 0.5;\n next;\n"
      " RESEARCH x;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  const ElementRecord* x = FindElement(r->worker->model(), "x");
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(KindCode(x->kind), 57);
  EXPECT_EQ(x->nState, 1);
  EXPECT_EQ(x->nInput, 0);
  EXPECT_EQ(x->text, "x*x-0.5");  // blanks removed
  // Integer division makes this 1 + 5 = 6; the 7 equals the length of x*x-0.5 without its blanks.
  EXPECT_EQ(x->nParam, 7 / 6 + 5);
  EXPECT_EQ(double(x->params()[0]), 0.0);
  EXPECT_EQ(double(x->params()[1]), 1.0);
  // The tolerance is tighter than a float could meet: 1E-6 rounded to float is already off by
  // about 2.5E-14.
  EXPECT_NEAR(double(x->params()[2]), 1e-6, 1e-17);
}

// The bracket 0 .. 4 holds just the positive root for both values of a, and x*x-a changes sign
// across it.
TEST(ResearchStatement, EquationElementsCompileAndSolve) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  x EQN (0, 4, 1E-9, 1E-12) x*x-a;\n next;\n"
      " RESEARCH x;\nnext;");
  ASSERT_TRUE(r->compiled()) << r->message();
  r->runRound();
  ASSERT_EQ(r->record().Status, rsFinished);
  std::vector<float> roots;
  // Value[1] is the parameter a, so the criterion x follows at index 2.
  for (const ResultNode* n : test::allNodes(r->state())) roots.push_back(n->Value[2]);
  // Sorting makes the check independent of the order in which the nodes are listed.
  std::sort(roots.begin(), roots.end());
  ASSERT_EQ(roots.size(), 2u);
  // Analytic: the roots of x^2 = 1 and x^2 = 2.
  EXPECT_NEAR(roots[0], 1.0, 1e-6);
  // The roots were stored as floats, so they are compared to 1e-6 and not to the equation's own
  // finer 1E-9.
  EXPECT_NEAR(roots[1], std::sqrt(2.0), 1e-6);
}

}  // namespace
}  // namespace velmo
