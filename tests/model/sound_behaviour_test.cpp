// Inputs the language leaves open: rejected with a message, never overrun,
// never read past the end.

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

// Holds copies of what the tests check, because the context that produced them is gone when
// compile returns.
struct Result {
  std::uint8_t status;
  std::string message;
};

Result compile(const std::string& source, test::FakeHost* host = nullptr) {
  ModelContext context(nullptr, host);
  test::compileText(context, source);
  return {context.modelStatus(), test::utf8(context.LastMessage)};
}

// Puts the separator between items only: "1", 3 and "," give "1,1,1".
std::string repeated(const std::string& item, int count, const std::string& separator) {
  std::string text;
  for (int i = 0; i < count; ++i) text += (i ? separator : "") + item;
  return text;
}

TEST(SoundBehaviour, ParameterAreaIsNeverOverrun) {
  // The area holds 256 slots, so 256 parameters just fit and the 257th is refused.
  EXPECT_EQ(compile("s SUM (" + repeated("1", 256, ",") + ") (a);").status, kModelCompiled);
  const Result many = compile("s SUM (" + repeated("1", 257, ",") + ") (a);");
  EXPECT_EQ(many.status, kModelFailed);
  EXPECT_EQ(many.message, "слишком много параметров");
  // A spline of 63 points needs 253 slots; 64 points would need 257.
  std::string points63 = "2";
  // Each point adds two numbers to the text but takes four slots, plus one for the whole spline: 4
  // * 63 + 1 = 253.
  for (int i = 0; i < 63; ++i) points63 += "," + std::to_string(i) + ",0";
  EXPECT_EQ(compile("t TABLE (" + points63 + ") (u);").status, kModelCompiled);
  const Result spline = compile("t TABLE (" + points63 + ",63,0) (u);");
  EXPECT_EQ(spline.message, "слишком много параметров");
  // A list loop keeps three slots before its values.
  EXPECT_EQ(compile("k FOR [" + repeated("1", 253, ",") + "];").status, kModelCompiled);
  // 3 + 253 values fill the 256 slots exactly; 254 values would need 257.
  EXPECT_EQ(compile("k FOR [" + repeated("1", 254, ",") + "];").message, "слишком много параметров");
  // Only one denominator: further '/' would place coefficients past the area.
  EXPECT_EQ(compile("w L (1/p9/p9/p9) (u);").message, "недопустимый символ");
}

TEST(SoundBehaviour, TextsLongerThanAnExpressionMayBeAreRejected) {
  // 128 ones and the 127 plus signs between them.
  const std::string fits = repeated("1", 128, "+");  // 255 characters
  ASSERT_EQ(fits.size(), 255u);
  EXPECT_EQ(compile("x = " + fits + ";").status, kModelCompiled);
  // Two more characters make 257, past the 255 that an expression may have.
  EXPECT_EQ(compile("x = " + fits + "+1;").message, "слишком длинное выражение");
  EXPECT_EQ(compile("g U (" + fits + ") (a);").status, kModelCompiled);
  // The same limit holds for an expression inside a parameter list.
  EXPECT_EQ(compile("g U (" + fits + "+1) (a);").message, "слишком длинное выражение");
}

TEST(SoundBehaviour, NumbersBeyondTheRealAreCompileErrors) {
  EXPECT_EQ(compile("x = 1E39;").message, "слишком большое число");
  // Both factors fit on their own; the product, 1E40, does not. The range must therefore be
  // checked on computed results as well as on numbers as read.
  EXPECT_EQ(compile("g U (1E38*100) (a);").message, "слишком большое число");
  // Initial values, in the last parentheses, are held to the same range.
  EXPECT_EQ(compile("g INT (1, 2, 3) (a) (1E39);").message, "слишком большое число");
  EXPECT_EQ(compile("g U (1E38) (a);").status, kModelCompiled);
}

TEST(SoundBehaviour, TheEndOfTheTextEndsTokensWithAMessage) {
  // The text stops inside a number, a comment and a name in turn, and each has its own message.
  EXPECT_EQ(compile("g INT (1, 2, 3) (a) (0.5").message, "конец файла при чтении числа");
  EXPECT_EQ(compile("x = 1; {open").message, "конец файла при чтении комментария");
  EXPECT_EQ(compile("x = 1; y").message, "конец файла при чтении имени");
}

TEST(SoundBehaviour, TheLastCharacterOfTheTextIsKept) {
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  // Nothing follows the 2, neither ';' nor a line end. A reader that drops the last character
  // would yield 1 instead of 12.
  test::compileText(context, "x = 12");
  EXPECT_EQ(context.modelStatus(), kModelCompiled);
  EXPECT_EQ(context.root->elements->state()[0], 12.0L);
  EXPECT_EQ(context.root->elements->text, "12");

  // Here the last character is the closing brace; losing it would report an unfinished comment.
  test::compileText(context, "x = 1; {closed at the end}");
  EXPECT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);

  // The title runs to the end of the text, so its final 'd' is the character at stake. The host's
  // graph shows what was kept.
  test::compileText(context, "t FOR (0, 1, 0.1);\na U (1) (t);\nOUTPUT a; TITLE Speed");
  EXPECT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  // Must be an ASSERT, since back() on an empty container is undefined.
  ASSERT_FALSE(host.graphs.empty());
  EXPECT_EQ(host.graphs.back()->title, "Speed");
}

TEST(SoundBehaviour, AStaleMessageNeverBecomesTheMessageOfALaterError) {
  ModelContext context;
  // Left over from earlier work; a successful compile has to clear it.
  context.LastMessage = test::cp("old text");
  test::compileText(context, "x = 1;");
  EXPECT_EQ(context.LastMessage, "");
  // y names z, which comes later: dropped inside the loop. The parameter
  // error after it has its own message, not "name z not found".
  test::compileText(context, "t FOR (0, 1, 0.1);\ny = z * 2;\nz U (1) (y);\ng U (1/0) (y);");
  // The division by zero in g's parameter is the error that must be reported.
  EXPECT_EQ(test::utf8(context.LastMessage), "ошибка в выражении");
}

TEST(SoundBehaviour, InitialValuesNeverSwallowTheNextStatement) {
  // Without the ';' the next statement still keeps its first letter.
  ModelContext context;
  // The doubled h makes a loss visible: with one letter swallowed the name would be "h" and not
  // "hh".
  test::compileText(context, "g INT (1, 2, 3) (a) (0.5)\nhh U (1) (g);");
  ASSERT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  EXPECT_EQ(context.root->elements->next->name, "hh    ");
}

TEST(SoundBehaviour, HugeSignalNumbersAreRefusedAtResolution) {
  ModelContext context;
  // Compiling accepts a:1E30, because the signal number is checked only when ResolveInputs
  // connects inputs to elements.
  test::compileText(context, "t FOR (0, 1, 0.1);\na U (1) (t);\nb U (1) (a:1E30);");
  ASSERT_EQ(context.modelStatus(), kModelCompiled);
  EXPECT_FALSE(ResolveInputs(context, context.root->elements));
  // The message shows 1000000 in place of the 1E30 that was written.
  EXPECT_EQ(test::utf8(context.LastMessage), "Недопустимый порядковый номер переменной состояния ~a~:~1000000");
}

}  // namespace
}  // namespace velmo
