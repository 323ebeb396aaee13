/*
 * Turns the calculator's expression into the text of its result line. Blanks are removed before
 * evaluation, so an error position counts characters of the stripped expression, which is returned
 * along with it. A value that evaluates but does not fit a Real48 becomes an error at position 1,
 * while other failures keep the evaluator's position and show the general error text.
 */
#include "calc/calculator_evaluation.h"

#include "model/core/format_real.h"
#include "model/core/real48.h"
#include "model/evaluator.h"
#include "model/model_context.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

std::string withoutBlanks(const std::string& text) {
  std::string out;
  for (char c : text) {
    if (c != ' ') out += c;
  }
  return out;
}

const TextPair& errorText() {
  static const TextPair text = TextPair::fromUtf8("Error !", "Ошибка !");
  return text;
}

}  // namespace

std::string CalculatorResultText(long double value) {
  return withoutBlanks(FormatReal(value, 1, 0, 0));
}

CalculatorResult EvaluateCalculatorText(const std::string& expression, ModelContext* model,
                                        Language language) {
  CalculatorResult result;
  result.expression = withoutBlanks(expression);
  // Stands in when no model is given; being a local of the whole function, it outlives the
  // reference bound to it below.
  ModelContext noModel;
  ModelContext& context = model ? *model : noModel;
  const Evaluation evaluation =
      Evaluate(context, result.expression, nullptr, kNoLevelLimit, /*ask=*/false);
  result.ok = evaluation.ok();
  if (result.ok && !Real48::fits(evaluation.value)) {
    // The model language keeps no number outside the 48-bit range, and
    // neither does its calculator: the whole expression is at fault.
    result.ok = false;
    result.errorPos = 1;
    result.result = ru(msg::kNumberTooLarge);
    return result;
  }
  if (result.ok) {
    result.value = evaluation.value;
    result.result = CalculatorResultText(evaluation.value);
  } else {
    result.errorPos = evaluation.errorPos;
    result.result = errorText().pick(language);
  }
  return result;
}

}  // namespace velmo
