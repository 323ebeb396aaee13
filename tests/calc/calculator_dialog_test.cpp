// The calculator dialog through the real event loop: its layout, Evaluate,
// Get Expression and Get Result typing into the editor below, errors, the
// history, and the engine opening it on a failing formula.

#include <gtest/gtest.h>

#include "calc/dialog/calculator_dialog.h"
#include "calc/dialog/formula_calculator_dialog.h"
#include "calc/dialog/plain_text_view.h"
#include "model/core/cp866.h"
#include "tests/support/headless_model.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/drop_down.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

using test::UiHarness;

// What a run of the dialog leaves behind. The cursor is a position counted from 0 in the
// expression line, and -1 means that it has not been read.
struct Outcome {
  int command = 0;
  std::string expression;
  std::string result;
  int cursor = -1;
};

// Runs the dialog on the events queued so far (Esc is added to end it when
// they leave it open) and reads its lines afterwards.
Outcome runDialog(UiHarness& h, ModelContext* model = nullptr) {
  // The Esc goes behind the events queued by the test, so it takes effect only after them. Without
  // it, a dialog that is still open would have nothing to end it.
  h.key(key::kEsc);
  std::unique_ptr<TWindow> dialog = std::make_unique<TCalculatorDialog>(
      h.program.language(), calculatorMenuTitle(h.program.language()), kCalculatorMenuHistory, model);
  Outcome out;
  out.command = h.program.execDialog(dialog);
  // The dialog object outlives its modal run, which is why its lines can still be read here. The
  // cast relies on the type created just above.
  auto& calc = static_cast<TCalculatorDialog&>(*dialog);
  out.expression = calc.expressionLine().text();
  out.result = calc.resultLine().text();
  out.cursor = calc.expressionLine().cursorPos();
  return out;
}

TEST(CalculatorDialog, LayoutInBothLanguages) {
  struct Case {
    Language language;
    std::vector<std::string> buttons;
    std::string title;
  };
  const std::vector<Case> cases = {
      {Language::English, {"~E~valuate", "Get ~E~xpression~", "Get Re~s~ult", "~C~ancel"}, "Calculator"},
      {Language::Russian,
       {utf8ToCp866("~С~читать"), utf8ToCp866("Взять в~ы~ражение"), utf8ToCp866("Взять р~е~зультат"),
        utf8ToCp866("~О~тменить")},
       utf8ToCp866("Калькулятор")},
  };
  for (const Case& c : cases) {
    TCalculatorDialog d(c.language, calculatorMenuTitle(c.language), kCalculatorMenuHistory, nullptr);
    EXPECT_EQ(d.title(), c.title);
    EXPECT_EQ(d.size, (TPoint{528, 104}));
    EXPECT_EQ(d.helpCtx, hcCalculator);
    EXPECT_EQ(d.current(), &d.expressionLine());
    EXPECT_EQ(d.expressionLine().getBounds(), TRect(16, 32, 496, 40));
    EXPECT_EQ(d.expressionLine().maxLength(), 255);
    EXPECT_EQ(d.resultLine().getBounds(), TRect(16, 56, 248, 64));
    EXPECT_EQ(d.resultLine().maxLength(), 255);
    std::vector<std::string> captions;
    std::vector<TRect> buttonBounds;
    std::vector<int> commands;
    // Both flags start as false, so a missing history button or help text fails the checks after
    // the loop instead of going unnoticed.
    bool historyAt = false, helpAt = false;
    // The buttons are collected in the order of the subviews, so the comparisons below fix their
    // order as well as their captions, places and commands.
    for (const auto& v : d.subviews()) {
      if (auto* b = dynamic_cast<TButton*>(v.get())) {
        captions.push_back(b->caption());
        buttonBounds.push_back(b->getBounds());
        commands.push_back(b->command());
        if (b->command() == cmOK) {
          EXPECT_TRUE(b->isDefault());
        }
      }
      if (dynamic_cast<THistory*>(v.get())) historyAt = v->getBounds() == TRect(496, 32, 512, 40);
      if (auto* t = dynamic_cast<TPlainTextView*>(v.get())) {
        // The view is 32 units high, from 44 to 76, which at 8 units a line gives the four rows
        // checked below.
        helpAt = t->getBounds() == TRect(256, 44, 520, 76);
        // The whole list fits the four rows, ending with the "not" operator.
        const auto lines = t->lines();
        EXPECT_LE(lines.size(), 4u);
        // This needs a last line of at least three characters; a shorter one would make substr
        // throw.
        EXPECT_EQ(lines.back().substr(lines.back().size() - 3), "x ~");
      }
    }
    EXPECT_EQ(captions, c.buttons);
    // The four buttons are each 128 wide and touch one another, filling the row from 8 to 520.
    EXPECT_EQ(buttonBounds, (std::vector<TRect>{TRect(8, 80, 136, 96), TRect(136, 80, 264, 96),
                                                TRect(264, 80, 392, 96), TRect(392, 80, 520, 96)}));
    EXPECT_EQ(commands, (std::vector<int>{10, 12, 13, 11}));
    EXPECT_TRUE(historyAt);
    EXPECT_TRUE(helpAt);
  }
}

TEST(CalculatorDialog, LongTitlesAreCut) {
  TCalculatorDialog d(Language::English, std::string(100, 'm'), kCalculatorFormulaHistory, nullptr);
  EXPECT_EQ(d.title().size(), 80u);
}

TEST(CalculatorDialog, EvaluateShowsTheResultOrTheErrorAtItsPlace) {
  // The typed text and the expected expression are separate because evaluating rewrites the line
  // without its blanks: "2 * 3" becomes "2*3", with the cursor at its end, 3.
  struct Case {
    Language language;
    const char* typed;
    const char* expression;
    const char* result;
    int cursor;  // after evaluating: on the failing character, else at the end
  };
  const std::vector<Case> cases = {
      {Language::English, "sin(0)+2^3", "sin(0)+2^3", "8", 10},
      {Language::English, "2 * 3", "2*3", "6", 3},
      {Language::English, "1/3", "1/3", "0.33333333", 3},
      {Language::English, "1/0", "1/0", "Error !", 2},
      {Language::Russian, "1/0", "1/0", "Ошибка !", 2},
      // From the menu there is no model: every name is an error.
      {Language::English, "2+k", "2+k", "Error !", 3},  // an unknown name fails after it
      {Language::English, "@1", "@1", "Error !", 0},
  };
  for (const Case& c : cases) {
    UiHarness h;
    h.language = c.language;
    h.type(c.typed);
    // Enter presses the default button, Evaluate, which fills the result line and leaves the
    // dialog open.
    h.key(key::kEnter);
    const Outcome out = runDialog(h);
    // The command is the one from the Esc that runDialog adds, so evaluating, whether it succeeds
    // or fails, did not close the dialog.
    EXPECT_EQ(out.command, cmCancel) << c.typed;
    EXPECT_EQ(out.expression, c.expression) << c.typed;
    // The dialog's texts are in code page 866, while the expected texts in this source are UTF-8.
    EXPECT_EQ(cp866ToUtf8(out.result), c.result) << c.typed;
    EXPECT_EQ(out.cursor, c.cursor) << c.typed;
  }
}

TEST(CalculatorDialog, EvaluatedExpressionsGoIntoTheHistory) {
  UiHarness h;
  h.type("1+1");
  h.key(key::kEnter);
  // After an evaluation, new typing replaces the old expression. Otherwise the second history
  // entry would hold both texts run together.
  h.type("2+2");
  h.key(key::kEnter);
  runDialog(h);
  // The newest expression comes first. The menu calculator and the formula calculator keep
  // separate histories, so the other one stays empty.
  EXPECT_EQ(h.program.history(kCalculatorMenuHistory), (std::vector<std::string>{"2+2", "1+1"}));
  EXPECT_TRUE(h.program.history(kCalculatorFormulaHistory).empty());
}

// A program with an empty editor window for the calculator to type into. The program holds the
// window, so the plain pointer is good only as long as h exists.
struct EditorUnder {
  UiHarness h;
  TEditWindow* editor = nullptr;
  EditorUnder() {
    editor = static_cast<TEditWindow*>(h.program.insertWindow(
        std::make_unique<TEditWindow>(TRect(0, 0, 400, 200), "", 1)));
  }
  // Opens the calculator over the editor on the events queued so far, then
  // lets the program take what the calculator typed.
  int open() {
    const int command = OpenCalculator(h.program, calculatorMenuTitle(h.language),
                                       kCalculatorMenuHistory, hcCalculator, nullptr);
    h.run();
    return command;
  }
  std::string text() const { return editor->editor()->buffer().text(); }
};

TEST(CalculatorDialog, GetResultAndGetExpressionTypeIntoTheEditor) {
  {
    EditorUnder e;
    e.h.type("1/3");
    // Alt+S presses Get Result without a prior Evaluate, so the command has to work out the value
    // itself before it closes the dialog.
    e.h.key(key::altLetter('S'));
    EXPECT_EQ(e.open(), cmGetResult);
    EXPECT_EQ(e.text(), "0.33333333");
  }
  {
    EditorUnder e;
    e.h.type("2 * (3+1)");
    e.h.key(key::kTab);  // Get Expression has no letter of its own: reach it by Tab
    e.h.key(key::kTab);
    e.h.key(key::kTab);
    e.h.key(key::kSpace);
    EXPECT_EQ(e.open(), cmGetExpression);
    // The editor receives the expression with its blanks removed, not the text as it was typed.
    EXPECT_EQ(e.text(), "2*(3+1)");
  }
}

TEST(CalculatorDialog, AnErrorOrCancelTypesNothing) {
  {
    EditorUnder e;
    e.h.type("1/0");
    e.h.key(key::altLetter('S'));  // refused: the dialog stays
    e.h.key(key::kEsc);
    EXPECT_EQ(e.open(), cmCancel);
    EXPECT_EQ(e.text(), "");
  }
  {
    EditorUnder e;
    e.h.type("1/4");
    // The result is evaluated and shown, but leaving with Esc still types nothing: showing a value
    // and handing it over are separate steps.
    e.h.key(key::kEnter);
    e.h.key(key::kEsc);
    EXPECT_EQ(e.open(), cmCancel);
    EXPECT_EQ(e.text(), "");
  }
}

TEST(CalculatorDialog, NamesReferToTheGivenModel) {
  test::HeadlessModel m;
  // The model is compiled but not run, and its constant k can already be used by the calculator.
  ASSERT_TRUE(m.compile("k = 4; t FOR (0, 1, 0.5); OUTPUT t; next"));
  UiHarness h;
  h.type("k*2+unknown");
  h.key(key::kEnter);
  m.context.setMessage("before");
  // The message and the status are noted before a failing evaluation, to show that an error in the
  // calculator does not become an error of the model.
  const std::uint8_t status = m.context.modelStatus();
  Outcome failed = runDialog(h, &m.context);
  EXPECT_EQ(failed.result, "Error !");
  // The cursor stands after the unknown name: "k*2+" takes 4 characters and "unknown" 7, which
  // makes 11.
  EXPECT_EQ(failed.cursor, 11);
  // The calculator keeps the model's own message.
  EXPECT_EQ(m.context.LastMessage, "before");
  EXPECT_EQ(m.context.modelStatus(), status);

  UiHarness again;
  again.type("k*2");
  again.key(key::kEnter);
  EXPECT_EQ(runDialog(again, &m.context).result, "8");
}

TEST(FormulaCalculator, TheEngineShowsAFailingFormulaEvaluatedAtOnce) {
  UiHarness h;
  test::HeadlessModel m;
  // The engine calls this object through RunServices when a formula fails. All keys must be queued
  // before the run starts, since the dialog opens in the middle of it.
  CalculatorForFailedFormula calculator(h.program, m.context);
  struct Look {
    std::string title, expression, result;
    int cursor = -1;
  };
  std::vector<Look> looks;
  // Takes a picture of the dialog while it is open. Idle can come many times between two keys, so
  // a new entry is added only when the result text has changed.
  h.program.onIdle = [&] {
    auto* d = dynamic_cast<TCalculatorDialog*>(h.program.modalView());
    if (d && (looks.empty() || looks.back().result != d->resultLine().text()))
      looks.push_back({d->title(), d->expressionLine().text(), d->resultLine().text(),
                       d->expressionLine().cursorPos()});
  };
  // This idle pass comes ahead of the keys, so the failed formula is recorded before the typing
  // below replaces it.
  h.idleOnce();
  // The user then asks for a value of the model at the moment of the failure.
  h.key(key::kEnd);
  // "SQRT(t-1)" has 9 characters, so nine Backspaces from the end empty the line.
  for (int i = 0; i < 9; ++i) h.key(key::kBackspace);
  h.type("a0*10");
  h.key(key::kEnter);
  // A second idle pass is needed before Esc, or the new result would be gone without having been
  // recorded.
  h.idleOnce();
  h.key(key::kEsc);
  RunServices services;
  services.calculator = &calculator;
  // The run still ends as failed: a successful calculation in the dialog does not repair the
  // formula that opened it.
  EXPECT_EQ(m.run("a0 = 3; t FOR (0, 1, 0.5); a = SQRT(t - 1); OUTPUT a; next", services),
            kModelFailed);
  ASSERT_EQ(looks.size(), 2u);
  EXPECT_EQ(cp866ToUtf8(looks[0].title), "Ошибка в элементе ~ a");
  EXPECT_EQ(looks[0].expression, "SQRT(t-1)");
  EXPECT_EQ(looks[0].result, "Error !");
  // At the first step t is 0, so the root of -1 is asked for. The cursor stands on the closing
  // bracket, at position 8 counted from 0.
  EXPECT_EQ(looks[0].cursor, 8);
  // a0 is 3 in the running model, so "a0*10" gives 30.
  EXPECT_EQ(looks[1].result, "30");
  // The failing formula is in the history although the user never pressed Enter on it, because the
  // dialog evaluated it on opening.
  EXPECT_EQ(h.program.history(kCalculatorFormulaHistory),
            (std::vector<std::string>{"a0*10", "SQRT(t-1)"}));
  EXPECT_EQ(m.message(), "Ошибка в элементе ~ a");
}

}  // namespace
}  // namespace velmo
