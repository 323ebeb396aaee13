// Names in expressions: element signals with their numbering and loop-level
// rule, and the axis names of a research.

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

// Checks how a name in an expression becomes a value: FindSignal returns the address of an
// element's state or parameter, and Evaluate reports a name it cannot resolve through errorPos and
// LastMessage. A loop-level limit can refuse a name that exists, unless the host's question is
// answered in its favor. Passing a ResearchNames object switches the lookup from elements to axes.
// Power is tested on its own.
TEST(FindSignal, SignalNumbersEndAtTheLastParameter) {
  ModelContext context;
  test::compileText(context, "g INT (1, 2, 3) (a) (0.5);");
  ASSERT_EQ(context.modelStatus(), kModelCompiled);
  const ElementRecord* g = context.root->elements;
  EXPECT_EQ(FindSignal(context, "G", 0, kNoLevelLimit, false), &g->state()[0]);
  // Signal numbers run through the states first and then the parameters: with two states and three
  // parameters, 4 - 2 = 2 is the last parameter, and 5 is refused.
  EXPECT_EQ(FindSignal(context, "g     ", 4, kNoLevelLimit, false), &g->params()[2]);
  EXPECT_EQ(context.LastMessage, "");
  EXPECT_EQ(FindSignal(context, "g", 5, kNoLevelLimit, false), nullptr);
  EXPECT_EQ(test::utf8(context.LastMessage), "Недопустимый порядковый номер переменной состояния ~g~:~5");
  EXPECT_EQ(context.modelStatus(), kModelFailed);
  EXPECT_EQ(FindSignal(context, "nothing", 0, kNoLevelLimit, false), nullptr);
}

TEST(FindSignal, LoopLevelLimitsAndTheQuestion) {
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  test::compileText(context, "c = 1;\nk FOR [1, 2];\nt FOR (0, 1, 0.1);\na U (1) (t);");
  ASSERT_EQ(context.modelStatus(), kModelCompiled);
  // a stands after two FOR elements; k's own name counts its FOR.
  EXPECT_NE(FindSignal(context, "a", 0, 3, true), nullptr);
  EXPECT_NE(FindSignal(context, "a", 0, 0, true), nullptr);  // 0: no limit
  // An element is refused once the FOR elements up to and including it reach the limit: k counts
  // 1, so limit 2 passes and limit 1 does not; c counts 0 and passes limit 1.
  EXPECT_NE(FindSignal(context, "k", 0, 2, false), nullptr);
  EXPECT_NE(FindSignal(context, "c", 0, 1, false), nullptr);
  EXPECT_EQ(FindSignal(context, "k", 0, 1, false), nullptr);
  EXPECT_TRUE(host.questions.empty());  // no question without ask
  EXPECT_EQ(test::utf8(context.LastMessage), "Нельзя использовать ~k~ на данном уровне цикла");

  EXPECT_EQ(FindSignal(context, "a", 0, 2, true), nullptr);  // refused: the dialog was cancelled
  EXPECT_EQ(host.questions.size(), 1u);
  host.accept = true;
  host.allow = true;
  EXPECT_NE(FindSignal(context, "a", 0, 2, true), nullptr);
  EXPECT_TRUE(context.LevelOverride);
  EXPECT_NE(FindSignal(context, "a", 0, 1, true), nullptr);  // the override holds for asked lookups
  EXPECT_EQ(host.questions.size(), 2u);
  EXPECT_EQ(FindSignal(context, "a", 0, 1, false), nullptr);
}

TEST(Evaluator, NamesReportWhatIsMissing) {
  ModelContext context;
  test::compileText(context, "x = 2;");
  const Evaluation later = Evaluate(context, "x+later", nullptr, kNoLevelLimit, false);
  // The name is read to its end before it is reported, so the position is one past the seven
  // characters of x+later.
  EXPECT_EQ(later.errorPos, 8);
  EXPECT_EQ(test::utf8(context.LastMessage), "Имя ~LATER~ не найдено");
  context.LastMessage = test::cp("first");
  Evaluate(context, "other", nullptr, kNoLevelLimit, false);
  EXPECT_EQ(test::utf8(context.LastMessage), "first");  // an earlier text stays
  // A text longer than 255 characters fails at its 256th.
  EXPECT_EQ(Evaluate(context, std::string(300, '1'), nullptr, kNoLevelLimit, false).errorPos, 256);
}

class Axes : public ResearchNames {
 public:
  bool axisValue(const std::string& name, long double& value) const override {
    if (!SameName(name, "GAIN")) return false;
    value = 2.5L;
    return true;
  }
};

TEST(Evaluator, InResearchModeNamesAreAxes) {
  ModelContext context;
  test::compileText(context, "x = 2;");
  const Axes axes;
  const Evaluation gain = Evaluate(context, "gain*2", &axes, kNoLevelLimit, false);
  EXPECT_TRUE(gain.ok());
  EXPECT_EQ(gain.value, 5.0L);
  // x exists as an element, but with axes given it is not found there.
  const Evaluation x = Evaluate(context, "x", &axes, kNoLevelLimit, false);
  EXPECT_EQ(x.errorPos, 2);
  EXPECT_EQ(test::utf8(context.LastMessage), "Имя ~X~ не найдено в исследовании");
}

TEST(Evaluator, PowerOfNegativeBases) {
  struct Case {
    long double x, y, result;  // the rule's own examples
  };
  // A base of -2 with exponent 0 gives -1, and 0 with exponent -1 gives 0 and succeeds, where
  // std::pow gives 1 and infinity.
  const Case cases[] = {{-2, 3, -8}, {-3, 2, 9}, {-2, 1, -2}, {-2, 0, -1}, {0, -1, 0}, {2, 10, 1024}};
  for (const Case& c : cases) {
    long double result = 0;
    ASSERT_TRUE(Power(c.x, c.y, result));
    // The tolerance is absolute, about 1e-12 for every case, scaled to the largest result, 1024.
    EXPECT_NEAR(static_cast<double>(result), static_cast<double>(c.result), 1e-15 * 1024) << c.x << "^" << c.y;
  }
  long double result = 0;
  EXPECT_FALSE(Power(3, 80, result));  // 80 ln 3 = 87.9 exceeds 87
}

}  // namespace
}  // namespace velmo
