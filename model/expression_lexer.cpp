/*
 * Reads a decimal number in two passes: the first takes the longest run of number-like characters,
 * the second walks that run by the stricter grammar and reports where it stops fitting. For
 * "1.2.3" the run is 5 characters long, but the second pass stops at offset 3, which becomes
 * errorAt.
 */
#include "model/expression_lexer.h"

#include <cstdlib>
#include <string>

namespace velmo {

DecimalNumber scanDecimalNumber(std::string_view text, std::size_t start) {
  const std::size_t size = text.size();
  auto at = [&](std::size_t p) { return static_cast<unsigned char>(text[p]); };
  std::size_t end = start;
  while (end < size && (isExpressionDigit(at(end)) || at(end) == '.')) ++end;
  // An 'E' that ends the text stays outside the run, so "2E" reads as 2 with end at 1. The same
  // test keeps at(end) inside the text after the step.
  if (end < size && (at(end) == 'E' || at(end) == 'e') && end + 1 < size) {
    ++end;
    if (at(end) == '+' || at(end) == '-') ++end;
    while (end < size && (isExpressionDigit(at(end)) || at(end) == '.')) ++end;
  }
  DecimalNumber number;
  std::size_t p = start;
  int digits = 0;
  while (p < end && isExpressionDigit(at(p))) ++p, ++digits;
  if (p < end && at(p) == '.') {
    ++p;
    while (p < end && isExpressionDigit(at(p))) ++p, ++digits;
  }
  if (digits == 0) {
    number.errorAt = p;
    return number;
  }
  if (p < end && (at(p) == 'E' || at(p) == 'e')) {
    ++p;
    if (p < end && (at(p) == '+' || at(p) == '-')) ++p;
    int exponentDigits = 0;
    while (p < end && isExpressionDigit(at(p))) ++p, ++exponentDigits;
    if (exponentDigits == 0) {
      number.errorAt = p;
      return number;
    }
  }
  if (p < end) {
    number.errorAt = p;
    return number;
  }
  // strtold needs a terminating zero, which a string_view does not promise.
  const std::string run(text.substr(start, end - start));
  number.valid = true;
  number.value = std::strtold(run.c_str(), nullptr);
  number.end = end;
  return number;
}

}  // namespace velmo
