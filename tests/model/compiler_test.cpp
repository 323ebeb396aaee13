// What each statement form compiles into.

#include <gtest/gtest.h>

#include <sstream>

#include "tests/support/fake_host.h"
#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

// Compiles short model texts against a fake host and pins the result: the chain of element records
// as dump prints it, the loop tables, the output descriptors and the host's graph windows.
// Compiled does the work in its constructor, so a test only reads the finished context; host is
// declared before context because the context receives its address and must be destroyed first.
// Tests that set fields before compiling, or compile a loop body twice, build the context
// themselves.
struct Compiled {
  test::FakeHost host;
  ModelContext context{nullptr, &host};
  explicit Compiled(const std::string& source) { test::compileText(context, source); }
  std::string dump() const { return test::utf8(velmo::dump(*context.root)); }
  std::string message() const { return test::utf8(context.LastMessage); }
};

TEST(Compiler, ElementStatementsCompileIntoRecords) {
  Compiled m(R"(
    x = 2*3;  k = x + 1 {comment};
    g INT(1, 2, 3) (a -b:1) (0.5);
    w L(1/1+2p) (u);   w2 L(1+p) (u);   w3 L((x)/1 + 0.5p + p2) (u);
    t TABLE(2, 0,0, 1,1, 2,0) (u);
    s TABLE(0.6, 0,0, 1,1) (u);
    mx MAXIN (1, 2) (a) (5);   mn МИНИМУМ (1, 2) (a);
    v V ();   sg SIN (1, 2, 3);   d ДЕЛ (1, 2) (a, b);
    q MUL (-2, (1+2)*3) (a) ();
  )");
  ASSERT_EQ(m.context.modelStatus(), kModelCompiled)
      << m.message() << " " << m.context.ErrorLine << ":" << m.context.ErrorColumn;
  // L stores the orders of numerator and denominator, then their coefficients from the lowest
  // power: 1/1+2p gives 0 1, then 1, then 1 2. Without a slash no denominator coefficient is
  // stored, as w2 shows. TABLE 2 appends six numbers to its three points; 0.6 is stored as 1 and
  // appends nothing. The 0.5 of g becomes its first state, but the 5 of mx does not: its state
  // starts at -1e+37.
  EXPECT_EQ(m.dump(), R"(x kind 48 state[6] text "2*3" slots 1
k kind 48 state[7] text "x+1" slots 1
g kind 35 state[0.5 0] params[1 2 3] inputs(a -b:1)
w kind 3 state[0 0] params[0 1 1 1 2] inputs(u)
w2 kind 3 state[0 0 0] params[1 0 1 1] inputs(u)
w3 kind 3 state[0 0 0] params[0 2 6 1 0.5 1] inputs(u)
t kind 19 state[0] params[2 0 0 1 1 2 0 0 1.5 0 0 0 -1.5] inputs(u)
s kind 19 state[0] params[1 0 0 1 1] inputs(u)
mx kind 33 state[-1e+37] params[1 2] inputs(a)
mn kind 34 state[1e+37] params[1 2] inputs(a)
v kind 1 state[0] params[]
sg kind 23 state[0] params[1 2 3]
d kind 18 state[0] params[1 2] inputs(a b)
q kind 7 state[0] params[-2 9] inputs(a)
)");
}

TEST(Compiler, FormulaTextIsStoredWithoutBlanksInWholeSlots) {
  // 11 characters take 2 slots (12 bytes), 12 take 3.
  Compiled m("a = 1 + 2 + 3 + 4 + 5 + 67;\nb = 1+2+3+4+5+678;");
  ASSERT_EQ(m.context.modelStatus(), kModelCompiled) << m.message();
  const ElementRecord* a = m.context.root->elements;
  EXPECT_EQ(a->text, "1+2+3+4+5+67");
  // 12 characters would just fill two 6-byte slots, yet three are taken: one byte beyond the text
  // is counted, and 12 + 1 = 13 needs a third.
  EXPECT_EQ(a->nParam, 3);
  Compiled eleven("a = 1+2+3+4+567;");
  EXPECT_EQ(eleven.context.root->elements->text.size(), 11u);
  EXPECT_EQ(eleven.context.root->elements->nParam, 2);
}

TEST(Compiler, InsideLoopsFormulasMayNameLaterElementsAndLeaveNoMessage) {
  // y names z before z exists: the error is dropped inside the loop, and the
  // message of the later parameter error is its own.
  Compiled m("t FOR (0, 1, 0.1);\ny = z + 1;\nz U (1) (y);\nw U (1/0) (y);");
  EXPECT_EQ(m.context.modelStatus(), kModelFailed);
  EXPECT_EQ(m.message(), "ошибка в выражении");
  Compiled ok("t FOR (0, 1, 0.1);\ny = z + 1;\nz U (1) (y);\nnext;");
  EXPECT_EQ(ok.context.modelStatus(), kModelCompiled);
  EXPECT_EQ(ok.message(), "");
}

TEST(Compiler, LoopTablesOfRangeAndListForms) {
  Compiled m("k FOR [1, 2, 4];\nj FOR [5];\nt FOR (0, 1, 0.3);\nnext; next; next;");
  ASSERT_EQ(m.context.modelStatus(), kModelCompiled) << m.message();
  const ModelContext& c = m.context;
  EXPECT_EQ(c.root->InnermostLevel, 3);
  EXPECT_EQ(c.root->CurrentLevel, 0);
  EXPECT_EQ(c.LoopFrom[1], 1.0L);
  EXPECT_EQ(c.LoopTo[1], 4.0L);
  EXPECT_EQ(c.LoopStep[1], 1.0L);  // the smallest spacing
  EXPECT_EQ(c.LoopStep[2], 0.0L);  // a single value
  EXPECT_EQ(c.LoopStep[3], Real48(0.3L));
  const ElementRecord* k = c.root->LoopElements[1];
  const ElementRecord* t = c.root->LoopElements[3];
  ASSERT_NE(k, nullptr);
  EXPECT_EQ(k->params()[1], 1.0L);
  // A list stores its length negated: three values give -3, followed by 1 2 4, hence six
  // parameters. A range stores a positive count instead.
  EXPECT_EQ(k->params()[2], -3.0L);
  EXPECT_EQ(k->nParam, 6);
  EXPECT_EQ(k->state()[0], 1.0L);
  EXPECT_EQ(k->state()[1], 1.0L);
  // (1 - 0) / 0.3 + 1, not rounded.
  EXPECT_NEAR(static_cast<double>(t->params()[2]), 1.0 / 0.3 + 1, 1e-11);
  // The two lines before take 16 + 2 and 10 + 2 characters and this one 18, 48 in all, so the loop
  // body starts at 49.
  EXPECT_EQ(t->params()[0], 49.0L);  // the character after "t FOR (0, 1, 0.3);" (line breaks count 2)
  EXPECT_EQ(t->params()[1], 3.0L);
  // A model without loops leaves the innermost level 0.
  Compiled flat("a = 1;");
  EXPECT_EQ(flat.context.root->InnermostLevel, 0);
}

TEST(Compiler, ATextEndingInsideItsLoopsCompiles) {
  Compiled m("k FOR (1, 2, 1);\nt FOR (0, 1, 0.5);\ng U (1) (t)");
  EXPECT_EQ(m.context.modelStatus(), kModelCompiled) << m.message();
  EXPECT_EQ(m.context.root->CurrentLevel, 2);
}

TEST(Compiler, OutputBuildsDescriptorAndGraphWindow) {
  Compiled m(R"(k FOR (1, 3, 1);
t FOR (0, 2, 0.01);
a U (1) (t);
b INT (1, 0, 1) (a);
OUTPUT a, b:1 * 0.5, a:0*2;
StartOut 0.5; StopOut 1.5; StepOut 0.1;
ORDER Izometric; SCALE Separate; LEGEND Off; AXES Off;
TITLE: Step response;
OUTPUT b;
ORDER Track; AXESSCALE Separate;
next; next;
a: Input;
b: 1: Velocity;
b: Position
)");
  ASSERT_EQ(m.context.modelStatus(), kModelCompiled) << m.message();
  const ModelContext& c = m.context;
  ASSERT_EQ(c.OutputCount, 2);
  const OutputDescriptor& first = *c.OutputDescriptors[1];
  std::ostringstream text;
  text << first;
  // Three signals times the three values of k make nine curves; the time loop adds none. Signal 0
  // is printed without its number, so a:0*2 reads a*2.
  EXPECT_EQ(text.str(), "OUTPUT level 2 signals 3 curves 9 (a b:1*0.5 a*2)");
  EXPECT_EQ(c.StartOut[1], 0.5L);
  EXPECT_EQ(c.StopOut[1], 1.5L);
  EXPECT_EQ(c.StepOut[1], Real48(0.1L));
  // The second OUTPUT sets no times of its own, so they come from the time loop: 0 to 2, with a
  // step of the span over 300.
  EXPECT_EQ(c.StartOut[2], 0.0L);
  EXPECT_EQ(c.StopOut[2], 2.0L);
  EXPECT_EQ(c.StepOut[2], Real48(2.0L / 300));

  ASSERT_EQ(m.host.graphs.size(), 2u);
  const test::FakeGraph& g1 = *m.host.graphs[0];
  EXPECT_EQ(g1.number, 0);
  EXPECT_EQ(g1.curveCount, 9);
  EXPECT_EQ(g1.modelFileName, "TEST.MOD");
  EXPECT_EQ(g1.order, OrderMode::Izometr);
  EXPECT_FALSE(g1.axesScaleSeparate);
  EXPECT_TRUE(g1.scaleSeparate);
  EXPECT_TRUE(g1.legendOff);
  EXPECT_TRUE(g1.axesOff);
  EXPECT_EQ(g1.title, "Step response");
  // Factors are kept per signal, here at indexes 0 to 2, and 0 stands for none given. Index 8
  // holds 0 too: the factors are not repeated for each value of k.
  EXPECT_EQ(g1.scales.at(0), 0.0f);
  EXPECT_EQ(g1.scales.at(1), 0.5f);
  EXPECT_EQ(g1.scales.at(2), 2.0f);
  EXPECT_EQ(g1.scales.at(8), 0.0f);
  EXPECT_EQ(g1.legends.at(0), "Input");
  // The blank after the second colon is kept, while the one in "a: Input" is dropped. This legend
  // belongs to signal 1 of b, so the later "b: Position", for signal 0, changes only the second
  // window.
  EXPECT_EQ(g1.legends.at(1), " Velocity");
  EXPECT_EQ(g1.legends.at(2), "Input");  // every entry of a with signal 0
  const test::FakeGraph& g2 = *m.host.graphs[1];
  EXPECT_EQ(g2.number, 1);
  EXPECT_EQ(g2.order, OrderMode::Track);
  EXPECT_TRUE(g2.axesScaleSeparate);
  EXPECT_EQ(g2.legends.at(0), "Position");  // the last legend keeps its last character
  EXPECT_EQ(c.GraphWindows[1], m.host.graphs[0].get());
}

TEST(Compiler, GraphStatementsAreSkippedInTheFirstPassAndInLoopPasses) {
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  // The pass must be set before compiling. In pass 0 OUTPUT and ORDER are read without opening a
  // window, and the legend for x passes although no element has that name.
  context.ResearchPass = 0;
  test::compileText(context, "t FOR (0, 1, 0.1);\na U (1) (t);\nOUTPUT a; ORDER Polar;\nnext;\nx: y;");
  EXPECT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  EXPECT_EQ(context.OutputCount, 0);
  EXPECT_TRUE(host.graphs.empty());
}

TEST(Compiler, OuterLoopBodyCompilesAgainAtItsStoredPosition) {
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  test::compileText(context, R"(gain = 2;
k FOR [1, 2, 4];
kk = k * gain;
t FOR (0, 1, 0.5);
a U (kk) (t);
OUTPUT a;
next;
next;
)");
  ASSERT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  ASSERT_TRUE(ResolveInputs(context, context.root->elements));
  const std::string first = test::utf8(dump(*context.root));
  ElementRecord* k = context.root->LoopElements[1];
  ASSERT_NE(k, nullptr);

  // The engine's next pass: a new loop value, RunActive set.
  context.RunActive = true;
  // The last list value is written straight into the loop's state; kk = k * gain must then give 4
  // * 2 = 8, and the parameter of a follows it.
  k->state()[0] = 4.0L;
  context.root->CurrentLevel = 0;
  ASSERT_TRUE(CompileLoopBody(context, k)) << test::utf8(context.LastMessage);
  EXPECT_EQ(context.modelStatus(), kModelCompiled);
  EXPECT_EQ(context.root->CurrentLevel, 1);  // stopped at the next that closes level 1
  EXPECT_EQ(host.graphs.size(), 1u);         // no new graph window
  EXPECT_EQ(context.OutputCount, 1);
  // Inputs hold addresses of states, so they are resolved again after the body is compiled anew;
  // the last check wants a to point at the t now in the loop table.
  ASSERT_TRUE(ResolveInputs(context, context.root->elements));
  EXPECT_EQ(test::utf8(dump(*context.root)), R"(gain kind 48 state[2] text "2" slots 1
k kind 50 state[4 1] params[28 1 -3 1 2 4]
kk kind 48 state[8] text "k*gain" slots 2
t kind 50 state[0 1] params[64 2 3 0 1 0.5]
a kind 2 state[0] params[8] inputs(t)
)");
  EXPECT_NE(first, test::utf8(dump(*context.root)));
  EXPECT_EQ(context.root->elements->next->next->next->next->inputs[0].value,
            &context.root->LoopElements[2]->state()[0]);
}


}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The 0 marks a level to leave out of the curve count. Used as a factor it would give no curves at
// all.
class TwoAxisGrid : public ResearchGrid {
 public:
  // Level 1 is an axis (no factor); level 2 has three grid values.
  int familyFactor(int level) const override { return level == 2 ? 3 : 0; }
};

TEST(Compiler, InAResearchTheFamilyCountsGridValuesOfNonAxisLevels) {
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  TwoAxisGrid grid;
  context.ResearchView = &grid;
  context.ResearchPass = 1;
  test::compileText(context, "a FOR (1, 8, 1);\nb FOR (1, 10, 1);\nt FOR (0, 1, 0.1);\nOUTPUT t, t;");
  ASSERT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  EXPECT_EQ(context.OutputDescriptors[1]->nCurves, 6);  // 2 signals x 3, level 1 left out
}

}  // namespace
}  // namespace velmo
