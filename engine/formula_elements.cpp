/*
 * Evaluates the texts of formula and equation elements, preferring a prepared program cached by
 * element address. When there is no program or its run refuses, value interprets the text instead,
 * and a failure there goes to reportFailure, which sets the message and status.
 */
#include "engine/formula_elements.h"

#include "model/evaluator.h"
#include "model/model_messages.h"

namespace velmo {

FormulaElements::FormulaElements(ModelContext& model, FormulaCalculator* calculator)
    : model_(model), calculator_(calculator) {}

// The keys are element addresses and the programs hold pointers to signals, so neither may outlive
// the elements.
void FormulaElements::forgetParsedForms() { prepared_.clear(); }

const FormulaElements::Prepared& FormulaElements::prepared(const ElementRecord& e, int levelLimit) {
  auto it = prepared_.find(&e);
  // A text that cannot be prepared is cached too, as an empty program, so it is not parsed again
  // until the level limit changes.
  if (it == prepared_.end() || it->second.levelLimit != levelLimit) {
    it = prepared_
             .insert_or_assign(
                 &e, Prepared{levelLimit, FormulaProgram::prepare(model_, e.text, levelLimit)})
             .first;
  }
  return it->second;
}

bool FormulaElements::value(ElementRecord& e, const std::string& text, long double& result) {
  const int levelLimit = model_.root->CurrentLevel + 1;
  const Prepared& form = prepared(e, levelLimit);
  if (form.program && form.program->run(result)) return true;
  const Evaluation evaluation = Evaluate(model_, text, nullptr, levelLimit, true);
  if (!evaluation.ok()) {
    reportFailure(e, text);
    return false;
  }
  result = evaluation.value;
  return true;
}

void FormulaElements::reportFailure(ElementRecord& e, const std::string& text) {
  const std::string name = TrimName(e.name);
  if (model_.modelStatus() == kModelFailed) {
    // The evaluator has said what went wrong; say where.
    model_.setMessage(ru("Ошибка в ~") + name + "~:\r\x03" + model_.LastMessage);
    return;
  }
  const std::string message = ru("Ошибка в элементе ~ ") + name;
  model_.setMessage(message);
  model_.setModelStatus(kModelFailed);
  if (calculator_) calculator_->showFailedFormula(text, message);
}

bool FormulaElements::stepFormula(ElementRecord& e) {
  long double result = 0;
  if (!value(e, e.text, result)) return false;
  // Reached only on success; after a failure the element keeps its last output.
  e.state()[0] = result;
  return true;
}

}  // namespace velmo
