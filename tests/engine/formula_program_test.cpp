// The prepared form of a formula gives bit for bit what the evaluator gives
// on the text, and leaves to the evaluator whatever it does not cover.

#include "engine/formula_program.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "engine/formula_elements.h"
#include "model/evaluator.h"
#include "model/model_context.h"

namespace velmo {
namespace {

// Six signals of type U stand for the names a formula may read. Their values pick out edge cases:
// a negative number, a zero and a divisor of 1e-17.
class PreparedFormula : public testing::Test {
 protected:
  void SetUp() override {
    CreateModelRoot(model, "TEST.MOD");
    ElementRecord* last = nullptr;
    // Names are stored in capitals and padded with blanks to six characters. The formulas below
    // spell them in lower case without padding, so the lookup has to bridge both.
    for (const auto& [name, value] :
         std::vector<std::pair<const char*, long double>>{{"A     ", 0.1L},
                                                          {"B     ", -3},
                                                          {"VEL   ", 2.5},
                                                          {"TINY  ", 1e-17L},
                                                          {"ZERO  ", 0},
                                                          {"SPEED1", 7}}) {
      // Each element is linked after the one before, and null starts the chain. A therefore stays
      // at the head, where a later test reaches it through root->elements.
      last = AppendElement(model, last, Kind::U, name, 1, 1, 0);
      last->state()[0] = value;
    }
  }

  ModelContext model;
};

// A long double takes more than 10 bytes in memory and the padding may hold anything, so comparing
// the whole object could fail on equal values. Unlike ==, this also tells +0 from -0.
bool sameBits(long double a, long double b) {
  // Only the 80 value bits of the x87 format count.
  return std::memcmp(&a, &b, 10) == 0;
}

TEST_F(PreparedFormula, GivesTheEvaluatorsValue) {
  // The list covers precedence, signs, powers of a negative base, functions and number forms.
  // "speed123" must find SPEED1, as only its first six characters count.
  for (const char* text : {"1",
                           "a",
                           "a+b",
                           "a-b*vel",
                           "-a*b/vel",
                           "2*a+3*b-vel/7",
                           "(a+b)*(vel-a)",
                           "-(a-b)",
                           "a^2",
                           "vel^0.5",
                           "b^2",
                           "b^3",
                           "2^b",
                           "ABS(b)",
                           "SIN(a)+COS(b)",
                           "ATG(vel)",
                           "SQRT(vel)",
                           "EXP(a)",
                           "LN(vel)",
                           "1.5E-3*a",
                           ".5+a",
                           "0.5*vel*vel+0.1*a",
                           "+a",
                           "a/3/7",
                           "b*b*b",
                           "speed123*2",
                           "((a))"}) {
    SCOPED_TRACE(text);
    // The evaluator sets the expected value and must succeed first; otherwise there would be
    // nothing to compare the program with.
    const Evaluation expected = Evaluate(model, text, nullptr, kNoLevelLimit, false);
    ASSERT_TRUE(expected.ok());
    const std::optional<FormulaProgram> program =
        FormulaProgram::prepare(model, text, kNoLevelLimit);
    ASSERT_TRUE(program.has_value());
    long double got = 0;
    ASSERT_TRUE(program->run(got));
    EXPECT_TRUE(sameBits(got, expected.value)) << double(got) << " vs " << double(expected.value);
  }
}

TEST_F(PreparedFormula, FollowsItsSignalsFromStepToStep) {
  const std::optional<FormulaProgram> program =
      FormulaProgram::prepare(model, "a*2", kNoLevelLimit);
  ASSERT_TRUE(program.has_value());
  // A changes only after the program is prepared. The run must read the state then: 4*2 gives 8,
  // while a value copied during preparation would give 0.2.
  model.root->elements->state()[0] = 4;
  long double got = 0;
  ASSERT_TRUE(program->run(got));
  EXPECT_EQ(got, 8);
}

TEST_F(PreparedFormula, LeavesOtherTextsToTheEvaluator) {
  // Comparisons, logic and chained powers stand beside broken texts. All get the same answer, an
  // empty optional.
  for (const char* text : {"a<b", "a&b", "1|0", "~a", "IF(a,1,2,3)", "SGN(b)", "$1F", "2^3^2", "1+",
                           "2*", "", "(1+2", "1.2.3", "nosuch", "a b", "1E", "2x3"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(FormulaProgram::prepare(model, text, kNoLevelLimit).has_value());
  }
  // Refusing is not an error: preparation must leave no message and must not fail the model, since
  // the evaluator still gets its turn.
  EXPECT_TRUE(model.LastMessage.empty());
  EXPECT_NE(model.modelStatus(), kModelFailed);
}

TEST_F(PreparedFormula, LeavesNamesOfDeeperLoopsToTheEvaluator) {
  // A loop element before ZERO puts it one level down: a level limit of 1
  // does not reach it without asking.
  ElementRecord* loop =
      AppendElement(model, LastElement(*model.root), Kind::For, "K     ", 2, 3, 0);
  AppendElement(model, loop, Kind::U, "INNER ", 1, 0, 0);
  EXPECT_FALSE(FormulaProgram::prepare(model, "inner+1", 1).has_value());
  EXPECT_TRUE(model.LastMessage.empty());
  EXPECT_NE(model.modelStatus(), kModelFailed);
  // The same text is accepted once the limit is 2, which shows that the level caused the refusal
  // above and not an unknown name.
  EXPECT_TRUE(FormulaProgram::prepare(model, "inner+1", 2).has_value());
}

TEST_F(PreparedFormula, RefusesTheStepsTheEvaluatorWouldFail) {
  // 1/tiny would be only 1e17, so it is refused for the size of its divisor, not for overflow.
  // EXP(88) is about 1.65e38 and vel^100 about 6e39.
  for (const char* text : {"1/tiny", "a/zero", "SQRT(b)", "LN(zero)", "EXP(88)", "vel^100"}) {
    SCOPED_TRACE(text);
    ASSERT_FALSE(Evaluate(model, text, nullptr, kNoLevelLimit, false).ok());
    const std::optional<FormulaProgram> program =
        FormulaProgram::prepare(model, text, kNoLevelLimit);
    // Preparation succeeds because these faults depend on the values of the signals; only run can
    // see them, and it answers false.
    ASSERT_TRUE(program.has_value());
    long double got = 0;
    EXPECT_FALSE(program->run(got));
  }
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// EQN bisects for its own value; its text names the element itself.
TEST(EquationElement, BisectsToTheRootAndStopsWithoutTolerances) {
  // With a tolerance of zero the width of the interval cannot be what ends the search, so the
  // second pass checks that it ends all the same.
  for (const long double tolerance : {1E-9L, 0.0L}) {
    ModelContext model;
    CreateModelRoot(model, "TEST.MOD");
    ElementRecord* x = AppendElement(model, nullptr, Kind::Eqn, "X     ", 1, 5, 0);
    // The interval 0 to 2 must enclose a change of sign: X*X-2 is -2 at 0 and 2 at 2. The midpoint
    // 1 gives -1, which leaves 1 to 2, and 1.5 gives 0.25, which leaves 1 to 1.5.
    x->params()[0] = 0;
    x->params()[1] = 2;
    x->params()[2] = tolerance;
    x->params()[3] = tolerance;
    x->text = "X*X-2";
    FormulaElements formulas(model, nullptr);
    ASSERT_TRUE(formulas.stepEquation(*x));
    EXPECT_NEAR(x->state()[0].value(), std::sqrt(2.0), 4E-9) << double(tolerance);
  }
}

}  // namespace
}  // namespace velmo
