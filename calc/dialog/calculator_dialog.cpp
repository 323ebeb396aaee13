/*
 * Runs the calculator dialog: the expression goes through EvaluateCalculatorText, and the stripped
 * expression and the outcome are written back into the two input lines. Evaluate leaves the dialog
 * open, while the two Get buttons evaluate first and, only on success, queue the chosen text as
 * key presses and end the modal state. The model pointer may be null and is not owned; its
 * message, status and result marker are put back after each evaluation.
 */
#include "calc/dialog/calculator_dialog.h"

#include <algorithm>
#include <memory>

#include "calc/calculator_evaluation.h"
#include "calc/dialog/plain_text_view.h"
#include "calc/dialog/typed_keys.h"
#include "model/model_context.h"
#include "ui/platform/events.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/drop_down.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

constexpr int kDialogWidth = 528;
constexpr int kDialogHeight = 104;
constexpr int kLineLength = 255;

const char kOperatorsHelp[] =
    "+ - * / ^ abs(x) sgn(x) sqrt(x) ln(x) lg(x) exp(x) sin(x) cos(x) tg(x) asin(x) acos(x) "
    "atg(x) @n < <= = <> > >= & | x ~~";

TextPair text(std::string_view en, std::string_view ru) { return TextPair::fromUtf8(en, ru); }

// The calculator shows its errors only as "Error !"; what the evaluator
// writes into the model's error state must not replace the message of the
// run that opened the calculator.
class KeptErrorState {
 public:
  explicit KeptErrorState(ModelContext* model) : model_(model) {
    if (!model_) return;
    message_ = model_->LastMessage;
    status_ = model_->modelStatus();
    marker_ = model_->ResultMarker;
  }
  ~KeptErrorState() {
    if (!model_) return;
    model_->LastMessage = message_;
    model_->setModelStatus(status_);
    model_->ResultMarker = marker_;
  }
  // A copy would write the saved state back a second time when destroyed, so copying is ruled out.
  KeptErrorState(const KeptErrorState&) = delete;
  KeptErrorState& operator=(const KeptErrorState&) = delete;

 private:
  ModelContext* model_;
  std::string message_;
  std::uint8_t status_ = 0;
  std::int16_t marker_ = 0;
};

}  // namespace

std::string calculatorMenuTitle(Language language) {
  return text("Calculator", "Калькулятор").pick(language);
}

TCalculatorDialog::TCalculatorDialog(Language language, const std::string& title, int historyId,
                                     ModelContext* model)
    : TDialog(TRect(0, 0, kDialogWidth, kDialogHeight), title.substr(0, kCalculatorTitleLength)),
      model_(model) {
  options |= ofCentred;
  helpCtx = hcCalculator;
  const auto pick = [language](std::string_view en, std::string_view ru) {
    return text(en, ru).pick(language);
  };
  // The dialog takes ownership of each inserted view; the raw pointers kept in the members are
  // valid only while those views stay in it.
  expression_ = insert(std::make_unique<TInputLine>(TRect(16, 32, 496, 40), kLineLength));
  insert(std::make_unique<TLabel>(TRect(16, 23, 160, 31), pick("E~x~pression", "~В~ыражение"),
                                  expression_));
  history_ = insert(std::make_unique<THistory>(TRect(496, 32, 512, 40), expression_, historyId));
  result_ = insert(std::make_unique<TInputLine>(TRect(16, 56, 248, 64), kLineLength));
  insert(std::make_unique<TLabel>(TRect(16, 47, 160, 55), pick("~R~esult", "~Р~езультат"), result_));
  insert(std::make_unique<TPlainTextView>(TRect(256, 44, 520, 76), kOperatorsHelp));
  insert(std::make_unique<TButton>(TRect(8, 80, 136, 96), pick("~E~valuate", "~С~читать"), cmOK, true));
  insert(std::make_unique<TButton>(TRect(136, 80, 264, 96),
                                   pick("Get ~E~xpression~", "Взять в~ы~ражение"), cmGetExpression));
  insert(std::make_unique<TButton>(TRect(264, 80, 392, 96), pick("Get Re~s~ult", "Взять р~е~зультат"),
                                   cmGetResult));
  insert(std::make_unique<TButton>(TRect(392, 80, 520, 96), pick("~C~ancel", "~О~тменить"), cmCancel));
  // Makes the expression line current after all views are in, so that keys, including the queued
  // text of a failing formula, go to it first.
  setCurrent(expression_);
}

bool TCalculatorDialog::evaluate() {
  CalculatorResult outcome;
  {
    // The inner block ends this guard right after the evaluation, so the model has its old state
    // back before the lines change.
    const KeptErrorState kept(model_);
    outcome = EvaluateCalculatorText(expression_->text(), model_, language());
  }
  // Must come before the cursor is placed, because errorPos counts in the stripped text: "1 + x"
  // becomes "1+x", where x is character 3 and not 5.
  expression_->setText(outcome.expression);
  result_->setText(outcome.result);
  // The toolkit's history keeps a line's text when its dialog is confirmed;
  // every evaluation counts as a confirmation here.
  history_->valid(cmOK);
  if (!outcome.ok) placeCursorAtError(outcome.errorPos);
  return outcome.ok;
}

void TCalculatorDialog::placeCursorAtError(int errorPos) {
  expression_->select();
  // The line moves its cursor, and scrolls it into view, only by its keys.
  TEvent home = TEvent::key(key::kHome);
  // Home gives the presses of Right below a known starting point.
  expression_->handleEvent(home);
  // From a 1-based position to a number of steps: position 4 takes three presses of Right. Zero or
  // a negative position takes none, and one beyond the end stops after the last character.
  const int target = std::clamp(errorPos - 1, 0, static_cast<int>(expression_->text().size()));
  for (int i = 0; i < target; ++i) {
    // A new event for each press, since handleEvent takes it by reference and may clear it.
    TEvent right = TEvent::key(key::kRight);
    expression_->handleEvent(right);
  }
}

void TCalculatorDialog::typeAndClose(int command) {
  // A failing expression is never typed out: the dialog stays open with the cursor at the error.
  if (!evaluate()) return;
  auto* p = program();
  if (!p) return;
  // The keys are only queued here. The dialog ends before they are read, so they reach the window
  // below and not the expression line.
  postTypedText(*p, command == cmGetExpression ? expression_->text() : result_->text());
  endModal(command);
}

void TCalculatorDialog::handleEvent(TEvent& event) {
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
        // Returning without TDialog::handleEvent keeps the base class from treating cmOK as a
        // reason to close.
        clearEvent(event);
        evaluate();
        return;
      case cmGetExpression:
      case cmGetResult: {
        // Copied first, because clearing the event may overwrite the command.
        const int command = event.message.command;
        clearEvent(event);
        typeAndClose(command);
        return;
      }
      default: break;
    }
  }
  TDialog::handleEvent(event);
}

int OpenCalculator(TProgram& program, const std::string& title, int historyId, int helpContext,
                   ModelContext* model) {
  auto dialog = std::make_unique<TCalculatorDialog>(program.language(), title, historyId, model);
  // Replaces the hcCalculator set by the constructor with the caller's context.
  dialog->helpCtx = helpContext;
  // execDialog is given a named pointer to the base type, so ownership moves here and `dialog` is
  // empty afterwards.
  std::unique_ptr<TWindow> window = std::move(dialog);
  return program.execDialog(window);
}

}  // namespace velmo
