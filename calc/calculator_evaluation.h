#pragma once
// What the calculator's Evaluate button does to the two texts: the
// expression is evaluated without its blanks, and the result line gets the
// value with at most 10 significant digits, or the error text with the
// position of the failing character. A value outside the 48-bit range is
// refused as the model language refuses it: "слишком большое число".

#include <string>

#include "model/core/text_pair.h"

namespace velmo {

struct ModelContext;

struct CalculatorResult {
  bool ok = false;
  std::string expression;  // the expression without blanks (code page 866)
  std::string result;      // the result line: the value, "Error !" or "слишком большое число"
  int errorPos = 0;        // 1-based position in `expression` when not ok
  long double value = 0;
};

// Names refer to the elements of `model`; without one (the calculator opened
// from the menu) every name is an error.
CalculatorResult EvaluateCalculatorText(const std::string& expression, ModelContext* model,
                                        Language language);

// The result line's text of a value: FormatReal with Precision 1, Width 0
// and Digits 0, blanks removed.
std::string CalculatorResultText(long double value);

}  // namespace velmo
