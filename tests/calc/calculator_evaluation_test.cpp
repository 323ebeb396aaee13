/*
 * Checks the evaluation behind the calculator without any dialog: an expression text goes in, and
 * a result line, a success flag, the expression without blanks and an error position come out.
 * Names are looked up in an optional model, so the tests run both without one and with a freshly
 * compiled one. The remaining cases cover number formatting, the range limit and the language of
 * the error text.
 */
#include "calc/calculator_evaluation.h"

#include <gtest/gtest.h>

#include "model/compiler.h"
#include "model/core/cp866.h"
#include "model/model_context.h"

namespace velmo {
namespace {

// errorPos counts from 1, and 0 goes with success. In "1/0" the failing 0 is the third character,
// hence 3, whereas the dialog's cursor for the same error is 2.
struct Case {
  const char* expression;
  bool ok;
  const char* result;
  int errorPos;
};

TEST(CalculatorEvaluationTest, ResultLineOfTheMenuCalculator) {
  const Case cases[] = {
      {"sin(0)+2^3", true, "8", 0},
      {"2 * 3", true, "6", 0},          // blanks are removed first
      {"1/3", true, "0.33333333", 0},   // at most 10 significant digits
      {"1E6", true, "1e6", 0},
      {"1E5", true, "100000", 0},
      {"0.00001", true, "1e-5", 0},
      {"-2.5", true, "-2.5", 0},
      {"1/0", false, "Error !", 3},     // the cursor goes to the 0
      {"X+1", false, "Error !", 2},     // no model: every name is an error, found after it
      {"@1", false, "Error !", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const CalculatorResult r = EvaluateCalculatorText(c.expression, nullptr, Language::English);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.result, c.result);
    EXPECT_EQ(r.errorPos, c.errorPos);
  }
}

// The limit applies to the final value, not to the steps: "1e39/10" passes because it ends at
// 1e38, while "1e38*10" ends at 1e39 and is refused. Numbers that are too small, such as
// "1e-99999", are accepted.
TEST(CalculatorEvaluationTest, NumbersOutsideThe48BitRangeAreRefusedAsTheModelLanguageDoes) {
  // The largest 48-bit real is (2 - 2^-39) * 2^126, about 1.7e38.
  const std::vector<std::pair<const char*, bool>> cases = {
      {"1e99999", false}, {"1e4932", false}, {"-1e39", false}, {"1e38*10", false},
      {"1e20*1e20", false}, {"1.7e38", true},  {"1e39/10", true}, {"1e-99999", true},
  };
  for (const auto& [expression, fits] : cases) {
    for (Language language : {Language::English, Language::Russian}) {
      const CalculatorResult r = EvaluateCalculatorText(expression, nullptr, language);
      EXPECT_EQ(r.ok, fits) << expression;
      if (!fits) {
        // The range message is Russian in both languages, unlike the general error text, and its
        // position is 1 wherever the large number arises.
        EXPECT_EQ(cp866ToUtf8(r.result), "слишком большое число") << expression;
        EXPECT_EQ(r.errorPos, 1) << expression;
      }
    }
  }
}

TEST(CalculatorEvaluationTest, ErrorTextFollowsTheLanguageAndExpressionLosesItsBlanks) {
  const CalculatorResult r = EvaluateCalculatorText("1 / 0", nullptr, Language::Russian);
  EXPECT_EQ(cp866ToUtf8(r.result), "Ошибка !");
  EXPECT_EQ(r.expression, "1/0");
  // The position refers to the text without blanks: the 0 is third in "1/0", though it was fifth
  // in what was passed in.
  EXPECT_EQ(r.errorPos, 3);
}

TEST(CalculatorEvaluationTest, NamesReferToTheGivenModel) {
  ModelContext model;
  CreateModelRoot(model, "C.MOD");
  CompileModelText(model, "k = 4;\nt FOR (0, 1, 0.5);\nnext;\n");
  // Stops here if the compilation failed, since k would then be unknown and the checks below would
  // blame the calculator.
  ASSERT_EQ(model.modelStatus(), kModelCompiled);
  const CalculatorResult r = EvaluateCalculatorText("k*2.5", &model, Language::English);
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.result, "10");
}

}  // namespace
}  // namespace velmo
