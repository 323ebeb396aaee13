#pragma once
// The calculator: a modal dialog in which an expression is evaluated with
// the model's evaluator, and from which the expression or its result is
// typed into the window below (normally the model editor).

#include <string>

#include "ui/toolkit/dialog.h"

namespace velmo {

struct ModelContext;
class TInputLine;
class THistory;
class TProgram;

// Help context of the calculator dialog.
inline constexpr int hcCalculator = 24;
// History lists of the expression line: from the menu, and when the engine
// shows a failing formula.
inline constexpr int kCalculatorMenuHistory = 5;
inline constexpr int kCalculatorFormulaHistory = 0;
// A title of the dialog holds at most this many characters.
inline constexpr int kCalculatorTitleLength = 80;
// The commands of the Get Expression and Get Result buttons.
inline constexpr int cmGetExpression = 12;
inline constexpr int cmGetResult = 13;

class TCalculatorDialog : public TDialog {
 public:
  // Without a model every element name is an error. `title` is code page 866.
  TCalculatorDialog(Language language, const std::string& title, int historyId, ModelContext* model);

  TInputLine& expressionLine() { return *expression_; }
  TInputLine& resultLine() { return *result_; }

  void handleEvent(TEvent& event) override;
  // Evaluates the expression line and shows the outcome; false on an error.
  bool evaluate();

 private:
  void typeAndClose(int command);
  void placeCursorAtError(int errorPos);

  ModelContext* model_;
  TInputLine* expression_ = nullptr;
  TInputLine* result_ = nullptr;
  THistory* history_ = nullptr;
};

// The calculator's title when it is opened from the menu.
std::string calculatorMenuTitle(Language language);

// Builds the dialog and runs it modally in the desktop; returns the command
// that ended it (cmCancel, cmGetExpression or cmGetResult).
int OpenCalculator(TProgram& program, const std::string& title, int historyId, int helpContext,
                   ModelContext* model);

}  // namespace velmo
