// Run-time faults: the message names the fault and the element, the run
// ends with status 1 at once, and what was recorded stays.

#include <gtest/gtest.h>

#include "engine/model_run.h"
#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "tests/support/headless_model.h"

namespace velmo {
namespace {

using test::HeadlessModel;

// The message is held as UTF-8 and compared with the model's CP866 message after conversion;
// tildes and blanks count.
struct FaultCase {
  const char* what;
  const char* model;
  const char* message;
};

// GoogleTest finds this by the argument's type and prints the short name in place of the raw bytes
// of the struct.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.what; }

class RunFaults : public testing::TestWithParam<FaultCase> {};

TEST_P(RunFaults, EndTheRunWithTheirMessage) {
  const FaultCase& c = GetParam();
  HeadlessModel m;
  // A text that does not compile would return -1, so this status also shows that the model got as
  // far as its run.
  EXPECT_EQ(m.run(c.model), kModelFailed) << c.what;
  EXPECT_EQ(m.message(), c.message) << c.what;
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, RunFaults,
    testing::Values(
        FaultCase{"logarithm of a negative number",
                  "t FOR (0, 1, 0.5); m = -1; lg LN(1, 1, 0) (m); OUTPUT lg; next",
                  "~Ошибка плавающей арифметики в элементе ~lg"},
        FaultCase{"overflow of a gain", "t FOR (0, 1, 0.5); b = 1E38; u U(1E38) (b); OUTPUT u; next",
                  "~Переполнение в элементе ~u"},
        FaultCase{"division by zero", "t FOR (0, 1, 0.5); o = 1; q QUANT(0) (o); OUTPUT q; next",
                  "~Деление на ноль в элементе ~q"},
        FaultCase{"overflow of a sum of inputs",
                  "t FOR (0, 1, 0.5); a = 1E38; b = 1E38; s SUM(1) (a b); OUTPUT s; next",
                  "~Переполнение~ на входе элемента ~s"},
        FaultCase{"formula the evaluator cannot compute",
                  "t FOR (0, 1, 0.5); a = SQRT(t-1); OUTPUT a; next", "Ошибка в элементе ~ a"},
        FaultCase{"overflow inside a formula",
                  "t FOR (0, 1, 0.5); b = 1E38; a = b*b*t; OUTPUT a; next",
                  "~Переполнение в элементе ~a"}));
// clang-format on

TEST(RunFaults, AFaultInAnInnerLoopIsReportedOnceAndStopsTheOuterLoops) {
  HeadlessModel m;
  // At t = 0 the logarithm gets -0.5, so the first step of k = 1 already fails and k = 2 and k = 3
  // must not start.
  EXPECT_EQ(m.run("k FOR [1, 2, 3]; t FOR (0, 1, 0.25); m = t - 0.5; lg LN(1, 1, 0) (m);"
                  "OUTPUT t; StepOut 0.25; next; next"),
            kModelFailed);
  EXPECT_EQ(m.message(), "~Ошибка плавающей арифметики в элементе ~lg");
  // Only the first member ran; its points before the fault stay.
  EXPECT_EQ(m.graph().rewinds, 1);
  EXPECT_EQ(m.graph().sampleCount(), 0);  // the fault came in the first step
}

TEST(RunFaults, PointsRecordedBeforeAFaultStay) {
  HeadlessModel m;
  // m takes the values 0.6, 0.35, 0.1 and -0.15. The fourth step fails before its point is
  // recorded.
  EXPECT_EQ(m.run("t FOR (0, 1, 0.25); m = 0.6 - t; lg LN(1, 1, 0) (m); OUTPUT t; StepOut 0.25;"
                  "next"),
            kModelFailed);
  EXPECT_EQ(m.graph().sampleCount(), 3);  // t = 0, 0.25, 0.5 before ln(-0.15)
}

// Faults of elements the walk evaluates as one stretch and looks at once:
// the first element to fail is named, in the step it failed in, and the
// states stand as the fault left them (elements before it have made that
// step, those after it have not).
struct StretchFaultCase {
  const char* what;
  // Spliced into the model between w1 and w2, so each element needs its closing semicolon. Both
  // fail in the same step, which leaves their order in the chain to decide which one is named.
  const char* failing;  // the two failing elements, in chain order
  const char* message;
};

void PrintTo(const StretchFaultCase& c, std::ostream* os) { *os << c.what; }

class StretchFaults : public testing::TestWithParam<StretchFaultCase> {};

// Walks the chain from its head and returns null if no name matches. Stored names are padded,
// hence the trimming. The pointer belongs to the model in m and must not outlive it.
const ElementRecord* element(HeadlessModel& m, const char* name) {
  for (const ElementRecord* e = m.context.root->elements; e; e = e->next) {
    if (TrimName(e->name) == name) return e;
  }
  return nullptr;
}

TEST_P(StretchFaults, NameTheFirstElementToFailInItsStep) {
  const StretchFaultCase& c = GetParam();
  HeadlessModel m;
  // m and b switch at 0.6, between the steps at 0.5 and 0.75, so both turn bad at 0.75. Before
  // that b is 1, and a gain of 1E38 still fits.
  const std::string text = std::string("t FOR (0, 1, 0.25); s V(0, 1); m V(0, 1, 0.6, -1);") +
                           "b V(0, 1, 0.6, 1E38); w1 INT(1, -100, 100) (s);" + c.failing +
                           "w2 INT(1, -100, 100) (s); OUTPUT w1, w2; StepOut 0.25; next";
  EXPECT_EQ(m.run(text), kModelFailed) << c.what;
  EXPECT_EQ(m.message(), c.message) << c.what;
  EXPECT_EQ(m.graph().sampleCount(), 3) << c.what;  // t = 0, 0.25, 0.5; the fault at 0.75
  const ElementRecord* before = element(m, "w1");
  const ElementRecord* after = element(m, "w2");
  ASSERT_TRUE(before && after);
  // INT adds half a step first and whole steps after: 0.125, 0.375, 0.625, 0.875. Quarters are
  // exact in binary, so the values can be compared without a margin.
  EXPECT_EQ(before->state()[0].value(), 0.875) << c.what;  // four steps of 0.25
  EXPECT_EQ(after->state()[0].value(), 0.625) << c.what;   // three
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, StretchFaults,
    testing::Values(
        StretchFaultCase{"overflow before an invalid operation",
                         "o U(1E38) (b); lg LN(1, 1, 0) (m);", "~Переполнение в элементе ~o"},
        StretchFaultCase{"invalid operation before an overflow",
                         "lg LN(1, 1, 0) (m); o U(1E38) (b);",
                         "~Ошибка плавающей арифметики в элементе ~lg"},
        StretchFaultCase{"overflow at the inputs of a sum before an invalid operation",
                         "a SUM(1, 1) (b b); lg LN(1, 1, 0) (m);",
                         "~Переполнение~ на входе элемента ~a"}));
// clang-format on

class Calculator : public FormulaCalculator {
 public:
  // The views are copied into strings because the test reads them after the run, when the text
  // behind them may be gone. The parameters hide the fields of the same name, hence this->.
  void showFailedFormula(std::string_view formula, std::string_view title) override {
    ++opened;
    this->formula = formula;
    this->title = title;
  }
  // Counts the calls, so a test can tell that the calculator was not opened from its being opened
  // with empty texts.
  int opened = 0;
  std::string formula;
  std::string title;
};

TEST(RunFaults, AFailingFormulaIsShownInTheCalculator) {
  HeadlessModel m;
  Calculator calculator;
  RunServices services;
  // Only the address is handed over, so the calculator must live until the run returns.
  services.calculator = &calculator;
  EXPECT_EQ(m.run("t FOR (0, 1, 0.5); a = SQRT(t - 1); OUTPUT a; next", services), kModelFailed);
  EXPECT_EQ(calculator.opened, 1);
  // The formula arrives without the blanks it was written with. It is plain ASCII and needs no
  // conversion, unlike the title.
  EXPECT_EQ(calculator.formula, "SQRT(t-1)");
  EXPECT_EQ(cp866ToUtf8(calculator.title), "Ошибка в элементе ~ a");
}

TEST(RunFaults, AFormulaErrorTheEvaluatorReportedIsPlacedInTheElement) {
  HeadlessModel m;
  Calculator calculator;
  RunServices services;
  services.calculator = &calculator;
  // s at level 1 reads i of level 2: not allowed, and the host says so.
  EXPECT_EQ(m.run("k FOR [1, 2]; s = i; t FOR (0, 1, 0.5); i = t; OUTPUT i; next; next", services),
            kModelFailed);
  // The control characters are part of the message, and the signal is named in capitals though the
  // model writes i. The Cyrillic letter after \x03 also ends the hex escape, which would swallow
  // any hex digit following it.
  EXPECT_EQ(m.message(), "Ошибка в ~s~:\r\x03Нельзя использовать ~I~ на данном уровне цикла");
  // The evaluator has already explained this error, so the calculator stays closed, unlike in the
  // SQRT case above.
  EXPECT_EQ(calculator.opened, 0);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// A chain walk over hand-built elements, outside any loop.
struct WalkCase {
  const char* what;
  Kind kind;
  // Kind names are padded to six characters in these messages, so the trailing blanks matter:
  // three after GET, one after ROBOT. The number 99 gets none.
  const char* message;
};

class ChainWalkOfKind : public testing::TestWithParam<WalkCase> {};

TEST_P(ChainWalkOfKind, EndsTheRunWithItsMessage) {
  const WalkCase& c = GetParam();
  ModelContext model;
  CreateModelRoot(model, "TEST.MOD");
  ElementRecord* first = AppendElement(model, nullptr, c.kind, "X     ", 1, 2, 0);
  ElementRecord* after = AppendElement(model, first, Kind::U, "Y     ", 1, 1, 0);
  after->params()[0] = 1;
  // Set by hand because the walk is called directly here. Starting from running shows that the
  // walk itself turned the status to failed.
  model.setModelStatus(kModelRunning);
  // The empty services provide no protocols, which is what GET, SET and ROBOT fail on; the other
  // kinds are refused for their type.
  ModelRun run(model, {});
  run.RunElements(first);
  EXPECT_EQ(model.modelStatus(), kModelFailed);
  EXPECT_EQ(cp866ToUtf8(model.LastMessage), c.message);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Table, ChainWalkOfKind, testing::Values(
    WalkCase{"GET without protocols", Kind::Get, "?VODuzid-F-протоколы не подключены, элемент GET   "},
    WalkCase{"SET without protocols", Kind::Set, "?VODuzid-F-протоколы не подключены, элемент SET   "},
    WalkCase{"ROBOT without protocols", Kind::Robot, "?VODuzid-F-протоколы не подключены, элемент ROBOT "},
    WalkCase{"FLEARN", Kind::Flearn, "?VODuzid-F-недопустимый тип элемента: FLEARN"},
    WalkCase{"FDEAL", Kind::Fdeal, "?VODuzid-F-недопустимый тип элемента: FDEAL "},
    WalkCase{"a code outside the table", Kind(99), "?VODuzid-F-недопустимый тип элемента: 99"}));
// clang-format on

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(ChainWalk, StartsByForgettingWhatProtocolCellsHeld) {
  ModelContext model;
  CreateModelRoot(model, "TEST.MOD");
  ArrayCell cell;
  // The cell, the error flag and the bound names all start in the state opposite to the one
  // expected, so that each reset shows.
  cell.evaluated = true;
  ProtocolVariable variable;
  variable.cells = &cell;
  ProtocolName bound;
  ProtocolRecord protocol;
  protocol.scope = std::make_unique<CompileScope>();
  protocol.scope->variables = &variable;
  protocol.scope->CompileError = true;
  protocol.scope->boundNames = &bound;
  model.root->protocols = &protocol;
  // Y is a plain U element with no protocol input, so the resets must come from the walk and not
  // from evaluating an element.
  ElementRecord* y = AppendElement(model, nullptr, Kind::U, "Y     ", 1, 1, 0);
  model.setModelStatus(kModelRunning);
  ModelRun run(model, {});
  run.RunElements(y);
  EXPECT_FALSE(cell.evaluated);
  EXPECT_FALSE(protocol.scope->CompileError);
  EXPECT_EQ(protocol.scope->boundNames, nullptr);
  EXPECT_EQ(model.modelStatus(), kModelRunning);
  // Locals are destroyed in reverse order, so protocol goes before model, which would be left
  // pointing at it. The scope likewise must let go of variable, which lives on the stack;
  // boundNames was already cleared by the walk.
  model.root->protocols = nullptr;  // owned by this test
  protocol.scope->variables = nullptr;
}

}  // namespace
}  // namespace velmo
