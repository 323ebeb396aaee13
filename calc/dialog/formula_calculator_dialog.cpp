/*
 * OpenCalculator returns only once the dialog has closed, so the formula and an Enter key are
 * queued before it; the dialog then reads them as typed input and evaluates.
 */
#include "calc/dialog/formula_calculator_dialog.h"

#include <string>

#include "calc/dialog/calculator_dialog.h"
#include "calc/dialog/typed_keys.h"

namespace velmo {

CalculatorForFailedFormula::CalculatorForFailedFormula(TProgram& program, ModelContext& model)
    : program_(program), model_(model) {}

void CalculatorForFailedFormula::showFailedFormula(std::string_view formula, std::string_view title) {
  postTypedText(program_, formula);
  postEnterKey(program_);
  OpenCalculator(program_, std::string(title), kCalculatorFormulaHistory, hcCalculator, &model_);
}

}  // namespace velmo
