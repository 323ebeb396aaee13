// The transfer function L: a ratio of polynomials in p, stored as the two
// degrees followed by the coefficients of each polynomial from power 0.

#include <cmath>

#include "model/evaluator.h"
#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {
constexpr int kMaxPower = 9;
// Covers the highest slot monomial can reach: power 9, offset 10 and the two degrees give 21.
// Slots must start at zero, since a value other than zero there means the power was already given.
constexpr int kClearedSlots = 32;
}  // namespace

// Reads the terms up to ')' and derives the sizes of the record. For "(1/1+2p)" the slots become
// 0, 1, 1, 1, 2: the degrees 0 and 1, the numerator 1, then the denominator 1 and 2. That makes
// nParam 5 and nState 2.
bool StatementCompiler::transferFunction(int& nState, int& nParam) {
  for (int i = 0; i < kClearedSlots; ++i) params_[static_cast<std::size_t>(i)] = Real48();
  if (!openParenthesis()) return false;
  int offset = 0;
  int degree = 0;
  int numeratorDegree = 0;
  bool denominator = false;
  while (!failed() && (reader_.atEnd() || reader_.current() != ')')) {
    const unsigned char c = reader_.current();
    if (!reader_.atEnd() && c == '/') {
      if (denominator) {  // a second '/' would place coefficients past the area
        fail(msg::kBadCharacter);
        return false;
      }
      denominator = true;
      numeratorDegree = degree;
      // The denominator's coefficients follow directly after the numerator's.
      offset = degree + 1;
      degree = 0;
      reader_.advance();
      reader_.skipBlanks();
      continue;
    }
    if (reader_.atEnd() ||
        !(c == '+' || c == '-' || c == 'p' || c == 'P' || isDigit(c) || c == '(')) {
      fail(msg::kBadCharacter);
      return false;
    }
    if (!monomial(offset, degree)) return false;
  }
  if (failed()) return false;
  reader_.skip();  // ')'
  if (denominator) {
    params_[0] = numeratorDegree;
    params_[1] = degree;
    nParam = degree + numeratorDegree + 4;
  } else {
    params_[0] = degree;
    params_[1] = 0;
    // Two degrees and two coefficients, enough for a lone polynomial of degree 1; higher ones are
    // refused below.
    nParam = 4;
  }
  // The numerator's degree may not exceed the denominator's, except for degree 1 over degree 0,
  // which gets three state values.
  if (params_[0] <= params_[1]) {
    nState = static_cast<int>(params_[1]) + 1;
  } else if (params_[0] == 1 && params_[1] == 0) {
    nState = 3;
  } else {
    fail(msg::kBadElement);
    return false;
  }
  return true;
}

// Reads one term, sign, coefficient and power, and stores it at its power: "-3p2" puts -3 in the
// slot for power 2. A bare "p" has coefficient 1, and a term without p has power 0. The
// coefficient may also be an expression in parentheses.
bool StatementCompiler::monomial(int offset, int& degree) {
  long double sign = 1;
  if (reader_.current() == '+' || reader_.current() == '-') {
    if (reader_.current() == '-') sign = -1;
    reader_.skip();
    if (failed()) return false;
  }
  long double coefficient = 1;
  const unsigned char c = reader_.current();
  if (!reader_.atEnd() && (isDigit(c) || c == '.')) {
    coefficient = reader_.readNumber();
    if (failed()) return false;
  } else if (!reader_.atEnd() && c == '(') {
    reader_.skip();
    // Remembered so that an error inside the expression is shown at its own column.
    const int column = reader_.linePos();
    std::string text;
    while (!failed() && !reader_.atEnd() && reader_.current() != ')') {
      text += static_cast<char>(reader_.current());
      reader_.skip();
    }
    if (failed()) return false;
    reader_.skip();  // ')'
    if (!evaluateParameter(text, column, coefficient)) return false;
  } else if (reader_.atEnd() || (c != 'p' && c != 'P')) {
    fail(msg::kSyntaxError);
    return false;
  }
  int power = 0;
  if (!reader_.atEnd() && (reader_.current() == 'p' || reader_.current() == 'P')) {
    reader_.skip();
    if (failed()) return false;
    power = 1;
    if (!reader_.atEnd() && (isDigit(reader_.current()) || reader_.current() == '.')) {
      const long double written = reader_.readNumber();
      if (failed()) return false;
      // Anything above 9 becomes 10 before the conversion, so a huge number cannot overflow the
      // int and is refused below. Fractions are cut: "p2.7" means power 2.
      power = written > kMaxPower ? kMaxPower + 1 : static_cast<int>(written);
    }
  }
  if (power < 0 || power > kMaxPower) {
    fail(msg::kBadPower);
    return false;
  }
  const int slot = power + offset + 2;
  if (params_[static_cast<std::size_t>(slot)] != 0) {
    fail(msg::kSamePowers);
    return false;
  }
  if (!storeParameter(slot, sign * coefficient)) return false;
  // The degree follows the powers written, even where a coefficient is 0.
  if (power > degree) degree = power;
  return true;
}

}  // namespace velmo
