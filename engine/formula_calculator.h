#pragma once
// When a formula element fails without a message of its own, the user is
// shown the formula in the calculator: its text is typed in, followed by
// Enter, and the calculator opens modally with the message as its title.

#include <string_view>

namespace velmo {

class FormulaCalculator {
 public:
  virtual ~FormulaCalculator() = default;
  // formula and title are code page 866.
  virtual void showFailedFormula(std::string_view formula, std::string_view title) = 0;
};

}  // namespace velmo
