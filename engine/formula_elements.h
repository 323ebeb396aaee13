#pragma once
// Formula (=) and equation (EQN) elements: their value comes from the text
// the compiler kept, evaluated at every step.

#include <optional>
#include <unordered_map>

#include "engine/formula_calculator.h"
#include "engine/formula_program.h"
#include "model/model_context.h"

namespace velmo {

class FormulaElements {
 public:
  FormulaElements(ModelContext& model, FormulaCalculator* calculator);

  // Each returns false, with the message and status 1 set, when the text
  // could not be evaluated.
  bool stepFormula(ElementRecord& e);
  bool stepEquation(ElementRecord& e);

  // The elements whose texts were prepared are about to be released.
  void forgetParsedForms();

 private:
  // The value of `text` in the current step; false on an error.
  bool value(ElementRecord& e, const std::string& text, long double& result);
  void reportFailure(ElementRecord& e, const std::string& text);

  struct Prepared {
    int levelLimit;
    std::optional<FormulaProgram> program;  // none: the text is interpreted
  };
  const Prepared& prepared(const ElementRecord& e, int levelLimit);

  ModelContext& model_;
  FormulaCalculator* calculator_;
  std::unordered_map<const ElementRecord*, Prepared> prepared_;
};

}  // namespace velmo
