#pragma once
// The calculator as the engine opens it on a formula that fails: the
// message is its title, the formula is typed into it and evaluated at once,
// and names refer to the values of the running model.

#include "engine/formula_calculator.h"

namespace velmo {

struct ModelContext;
class TProgram;

class CalculatorForFailedFormula : public FormulaCalculator {
 public:
  // `model` is the model being run; it must outlive the run.
  CalculatorForFailedFormula(TProgram& program, ModelContext& model);

  void showFailedFormula(std::string_view formula, std::string_view title) override;

 private:
  TProgram& program_;
  ModelContext& model_;
};

}  // namespace velmo
