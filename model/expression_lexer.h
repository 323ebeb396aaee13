#pragma once
// The lexical pieces of the expression language that more than one reader
// needs: which characters make a name and how a decimal number is read.
// Whoever turns expression text into something else (the engine's prepared
// formulas) must read names and numbers exactly as the evaluator does.

#include <cstddef>
#include <string_view>

namespace velmo {

// The characters of a name: letters, digits, the quote characters and '&',
// and the Cyrillic letters of code page 866.
constexpr bool isExpressionNameChar(unsigned char c) {
  return c == '"' || c == '&' || c == '\'' || (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') ||
         (c >= 'a' && c <= 'z') || (c >= 128 && c <= 175) || (c >= 224 && c <= 239);
}

constexpr bool isExpressionDigit(unsigned char c) { return c >= '0' && c <= '9'; }

// A decimal number read at a zero-based offset (at a digit or a point).
// The run taken is digits and points, optionally 'E' or 'e', a sign and
// more digits and points; it is valid only as the decimal conversion would
// take it whole: digits with at most one point, an exponent with at least
// one digit.
struct DecimalNumber {
  bool valid = false;
  long double value = 0;    // valid: the run converted
  std::size_t end = 0;      // valid: the offset just after the run
  std::size_t errorAt = 0;  // not valid: the offset of the offending character
};

DecimalNumber scanDecimalNumber(std::string_view text, std::size_t start);

}  // namespace velmo
