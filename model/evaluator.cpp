/*
 * Computes the value of an expression while reading it, by recursive descent with no tree in
 * between. Evaluate builds a Parser for one text; run enters at orExpression, and each level calls
 * the next tighter one: and, not, relation, sum, term, power, factor. Parentheses and function
 * arguments lead from factor back to orExpression. The levels share the position, the first error
 * and the marker, so each must leave the position just behind what it has read. The right side of
 * a logical operator is evaluated even when the left one settles the result, so its errors count.
 */
#include "model/evaluator.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/core/cp866.h"
#include "model/expression_lexer.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

constexpr long double kPi = 3.141592653589793238462643383279502884L;
// Below this magnitude a divisor, the cosine under TG and the argument of ACOS count as zero.
constexpr long double kTiny = 1E-16L;
// Largest exponent of e that EXP and Power accept; e^87 is about 6E37.
constexpr long double kExpLimit = 87;

enum class Function { None, Abs, Atg, Asin, Acos, Sin, Sgn, Sqrt, Cos, Tg, Exp, Ln, Lg, If };

// The comparison is exact, so the name must already be in upper case, as named() makes it.
Function functionNamed(const std::string& name) {
  struct Entry {
    const char* name;
    Function function;
  };
  static constexpr Entry kFunctions[] = {
      {"ABS", Function::Abs}, {"ATG", Function::Atg}, {"ASIN", Function::Asin},
      {"ACOS", Function::Acos}, {"SIN", Function::Sin}, {"SGN", Function::Sgn},
      {"SQRT", Function::Sqrt}, {"COS", Function::Cos}, {"TG", Function::Tg},
      {"EXP", Function::Exp}, {"LN", Function::Ln}, {"LG", Function::Lg},
      {"IF", Function::If},
  };
  for (const Entry& entry : kFunctions) {
    if (name == entry.name) return entry.function;
  }
  return Function::None;
}

bool isHexDigit(unsigned char c) {
  return isExpressionDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f');
}

// Recursive descent over the text; every level returns at once after the
// first failure.
class Parser {
 public:
  Parser(ModelContext& context, std::string_view text, const ResearchNames* research,
         int levelLimit, bool ask)
      : context_(context), text_(text), research_(research), levelLimit_(levelLimit), ask_(ask) {}

  // An empty text is no error: it reaches factor at the end of the text and gives 0.
  Evaluation run() {
    Evaluation result;
    if (text_.size() > kMaxExpressionLength) {
      fail(static_cast<int>(kMaxExpressionLength) + 1);
    } else {
      long double value = orExpression();
      // Characters that no level could use are an error at the first of them: "1<2<3" stops at
      // position 4, since relation takes one comparison only.
      if (!failed_ && !atEnd()) fail(pos_);
      result.value = failed_ ? 0 : value;
    }
    result.errorPos = failed_ ? errorPos_ : 0;
    result.marker = marker_;
    return result;
  }

 private:
  bool atEnd() const { return pos_ > static_cast<int>(text_.size()); }
  unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(text_[pos_ - 1]); }
  // The first failure wins, so the reported position is not moved by a later one. Positions start
  // at 1, which leaves 0 free to mean success.
  void fail(int position) {
    if (failed_) return;
    failed_ = true;
    errorPos_ = position;
  }
  // Raises 0 to 1 but never lowers the 2 that value() sets.
  void markOperator() {
    if (marker_ < 1) marker_ = 1;
  }

  // The result is the first nonzero operand, not just 1: "0|5|7" gives 5. Exclusive or gives 0 or
  // 1 and has the same rank, read from left to right, so "0|5x7" is (0|5)x7, which is 0.
  long double orExpression() {
    long double accumulator = 0;
    bool exclusive = false;
    for (;;) {
      const long double operand = andExpression();
      if (failed_) return 0;
      if (exclusive) {
        accumulator = ((accumulator != 0) != (operand != 0)) ? 1 : 0;
      } else if (accumulator == 0) {
        accumulator = operand;
      }
      if (atEnd()) break;
      const unsigned char c = peek();
      if (c == '|' || c == '!') {
        exclusive = false;
      } else if (c == 'x' || c == 'X') {
        exclusive = true;
      } else {
        break;
      }
      markOperator();
      ++pos_;
    }
    return accumulator;
  }

  // Gives the last operand when none is zero, otherwise 0: "2&3" is 3, "2&0&3" is 0.
  long double andExpression() {
    long double accumulator = 1;
    for (;;) {
      const long double operand = notExpression();
      if (failed_) return 0;
      if (accumulator != 0) accumulator = operand;
      if (atEnd() || peek() != '&') break;
      markOperator();
      ++pos_;
    }
    return accumulator;
  }

  // The negation covers the whole comparison behind it: "~1=2" means ~(1=2) and gives 1.
  long double notExpression() {
    if (!atEnd() && peek() == '~') {
      markOperator();
      ++pos_;
      const long double value = relation();
      return (!failed_ && value == 0) ? 1 : 0;
    }
    return relation();
  }

  long double relation() {
    const long double left = sum();
    if (failed_ || atEnd()) return left;
    const unsigned char first = peek();
    if (first != '=' && first != '<' && first != '>') return left;
    markOperator();
    ++pos_;
    unsigned char second = 0;
    // "==" is read like "=", and '>' is a second character only after '<'.
    if (!atEnd() && (peek() == '=' || (first == '<' && peek() == '>'))) {
      second = peek();
      ++pos_;
    }
    const long double right = sum();
    if (failed_) return 0;
    bool holds = false;
    if (first == '=') {
      holds = left == right;
    } else if (first == '<') {
      holds = second == '=' ? left <= right : second == '>' ? left != right : left < right;
    } else {
      holds = second == '=' ? left >= right : left > right;
    }
    return holds ? 1 : 0;
  }

  // The sign is left in place for term() to read, so a subtraction is the addition of a negative
  // term.
  long double sum() {
    long double accumulator = 0;
    for (;;) {
      accumulator += term();
      if (failed_) return 0;
      if (atEnd() || (peek() != '+' && peek() != '-')) break;
      markOperator();
    }
    return accumulator;
  }

  // A sign is allowed only at the start of a term: "2*(-3)" works, "2*-3" fails at position 3. As
  // the sign is applied outside power(), "-2^2" is -4.
  long double term() {
    long double accumulator = 1;
    if (!atEnd() && peek() == '+') {
      ++pos_;
    } else if (!atEnd() && peek() == '-') {
      accumulator = -1;
      ++pos_;
    }
    bool divide = false;
    for (;;) {
      // Kept so that a division by zero is reported at the start of the divisor, not behind it.
      const int start = pos_;
      const long double operand = power();
      if (failed_) return 0;
      if (divide) {
        if (std::fabs(operand) < kTiny) {
          fail(start);
          return 0;
        }
        accumulator /= operand;
      } else {
        accumulator *= operand;
      }
      if (atEnd() || (peek() != '*' && peek() != '/')) break;
      divide = peek() == '/';
      markOperator();
      ++pos_;
      // Without this stop the missing operand would count as 0, turning "5*" into 0 and "5/" into
      // a division by zero.
      if (atEnd()) break;  // a trailing * or / is ignored
    }
    return accumulator;
  }

  // Takes one '^' only; a second one, as in "2^3^2", is left over and fails in run at position 4.
  long double power() {
    const long double base = factor();
    if (failed_ || atEnd() || peek() != '^') return base;
    markOperator();
    ++pos_;
    required_ = true;
    const long double exponent = factor();
    if (failed_) return 0;
    long double result = 0;
    if (!Power(base, exponent, result)) {
      fail(pos_);
      return 0;
    }
    return result;
  }

  // An operand at the end of the text is 0 unless it must follow '^', '(',
  // a function name or a comma of IF.
  long double factor() {
    // The flag is read and cleared at once, so it binds only the next operand: in "(5+" the 5 uses
    // it up, the missing operand is 0, and the error is the missing parenthesis.
    const bool required = required_;
    required_ = false;
    if (atEnd()) {
      if (required) fail(pos_);
      return 0;
    }
    const unsigned char c = peek();
    if (isExpressionDigit(c) || c == '.') return decimalNumber();
    if (c == '$') return hexNumber();
    if (c == '(') {
      markOperator();
      ++pos_;
      return parenthesised();
    }
    return named();
  }

  long double parenthesised() {
    required_ = true;
    const long double value = orExpression();
    if (failed_) return 0;
    if (atEnd() || peek() != ')') {
      fail(pos_);
      return 0;
    }
    ++pos_;
    return value;
  }

  long double decimalNumber() {
    // Offsets in the scanner are zero-based, positions here one-based.
    const DecimalNumber number = scanDecimalNumber(text_, static_cast<std::size_t>(pos_ - 1));
    if (!number.valid) {
      fail(static_cast<int>(number.errorAt) + 1);
      return 0;
    }
    pos_ = static_cast<int>(number.end) + 1;
    return number.value;
  }

  long double hexNumber() {
    ++pos_;  // '$'
    const int start = pos_;
    int end = pos_;
    const int size = static_cast<int>(text_.size());
    // Points are taken into the run so that the loop below can reject them at their own position.
    while (end <= size) {
      const unsigned char c = static_cast<unsigned char>(text_[end - 1]);
      if (!isHexDigit(c) && c != '.') break;
      ++end;
    }
    if (end == start) {
      fail(start);
      return 0;
    }
    std::uint64_t value = 0;
    for (int p = start; p < end; ++p) {
      const unsigned char c = static_cast<unsigned char>(text_[p - 1]);
      if (c == '.') {
        fail(p);
        return 0;
      }
      const int digit = isExpressionDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
      value = value * 16 + static_cast<std::uint64_t>(digit);
      // Checked after every digit, so the 64-bit value cannot wrap however many digits follow;
      // leading zeros do no harm.
      if (value > 0xFFFFFFFFull) {
        fail(p);
        return 0;
      }
    }
    pos_ = end;
    // The 32 bits are read as a signed number: $7FFFFFFF is 2147483647, $FFFFFFFF is -1.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(value));
  }

  long double named() {
    const int start = pos_;
    std::string name;
    while (!atEnd() && isExpressionNameChar(peek())) {
      unsigned char c = peek();
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
      name += static_cast<char>(c);
      ++pos_;
    }
    if (name.empty()) {
      fail(start);
      return 0;
    }
    markOperator();
    // Functions come before elements, so an element called SIN cannot be read by that name; the
    // word then needs a '(' behind it.
    const Function function = name.size() <= 6 ? functionNamed(name) : Function::None;
    if (function != Function::None) return call(function);
    return value(name);
  }

  long double value(const std::string& name) {
    // Only the first six characters count: PRESSURE looks for PRESSU.
    std::string padded = name.substr(0, 6);
    padded.resize(6, ' ');
    // With research names the model's elements are not consulted at all, and the marker stays at
    // 1.
    if (research_ != nullptr) {
      long double result = 0;
      if (research_->axisValue(padded, result)) return result;
      context_.setMessage(ru(msg::kNameNotFound1) + TrimName(padded) +
                          ru(msg::kNameNotFoundInResearch2));
      fail(pos_);
      return 0;
    }
    const Real48* signal = FindSignal(context_, padded, 0, levelLimit_, ask_);
    if (signal == nullptr) {
      // A message that is already there is kept, so the more exact one FindSignal leaves for a bad
      // signal number or loop level is not overwritten.
      if (context_.LastMessage.empty()) {
        context_.setMessage(ru(msg::kNameNotFound1) + TrimName(padded) + ru(msg::kNameNotFound2));
      }
      fail(pos_);
      return 0;
    }
    marker_ = 2;
    return *signal;
  }

  bool consume(unsigned char c) {
    if (atEnd() || peek() != c) {
      fail(pos_);
      return false;
    }
    ++pos_;
    return true;
  }

  long double argument() {
    required_ = true;
    return orExpression();
  }

  // A bad argument is reported before the closing parenthesis is consumed, at the position just
  // behind the argument: "SQRT(-1)" fails at 8.
  long double call(Function function) {
    if (!consume('(')) return 0;
    if (function == Function::If) return conditional();
    const long double x = argument();
    if (failed_) return 0;
    long double result = 0;
    bool bad = false;
    switch (function) {
      case Function::Abs: result = std::fabs(x); break;
      case Function::Atg: result = std::atan(x); break;
      case Function::Asin:
        bad = std::fabs(x) > 1;
        if (!bad) {
          // Near ±1 the root in the divisor goes to zero, so the limit value is returned instead.
          result = x > 0.999999L    ? kPi / 2
                   : x < -0.999999L ? -kPi / 2
                                    : std::atan(x / std::sqrt(1 - x * x));
        }
        break;
      case Function::Acos:
        bad = std::fabs(x) > 1;
        // Taken first because the formula below divides by x. For negative x the arctangent is
        // negative and pi moves it into range: ACOS(-0.5) is -pi/3 + pi = 2pi/3.
        if (std::fabs(x) < kTiny) {
          result = kPi / 2;
        } else if (!bad) {
          result = std::atan(std::sqrt(1 - x * x) / x);
          if (x < 0) result += kPi;
        }
        break;
      case Function::Sin: result = std::sin(x); break;
      case Function::Sgn: result = x < 0 ? -1 : x > 0 ? 1 : 0; break;
      case Function::Sqrt:
        bad = x < 0;
        if (!bad) result = std::sqrt(x);
        break;
      case Function::Cos: result = std::cos(x); break;
      case Function::Tg:
        bad = std::fabs(std::cos(x)) < kTiny;
        if (!bad) result = std::sin(x) / std::cos(x);
        break;
      case Function::Exp:
        bad = x > kExpLimit;
        if (!bad) result = std::exp(x);
        break;
      case Function::Ln:
        bad = x <= 0;
        if (!bad) result = std::log(x);
        break;
      case Function::Lg:
        bad = x <= 0;
        if (!bad) result = std::log(x) / std::log(10.0L);
        break;
      case Function::None:
      case Function::If: break;
    }
    if (bad) {
      fail(pos_);
      return 0;
    }
    if (!consume(')')) return 0;
    return result;
  }

  // The sign of the first argument chooses among the other three: IF(-2,10,20,30) is 10, with 0 it
  // is 20, with 2 it is 30. All four are evaluated, so an error in a branch not chosen still
  // fails.
  long double conditional() {
    long double arguments[4] = {};
    for (int i = 0; i < 4; ++i) {
      arguments[i] = argument();
      if (failed_) return 0;
      if (!consume(i < 3 ? ',' : ')')) return 0;
    }
    const long double a = arguments[0];
    return a < 0 ? arguments[1] : a == 0 ? arguments[2] : arguments[3];
  }

  ModelContext& context_;
  std::string_view text_;
  const ResearchNames* research_;
  int levelLimit_;
  bool ask_;
  // One-based; one more than the text length means the end.
  int pos_ = 1;
  bool failed_ = false;
  int errorPos_ = 0;
  int marker_ = 0;
  // Set by whoever needs an operand next and cleared by factor().
  bool required_ = false;
};

}  // namespace

// Works through e^(y·ln|x|), so a zero base must leave before the logarithm, with 0 for any y. The
// limit is tested before exp is called, and on false the result stays 0.
bool Power(long double x, long double y, long double& result) {
  result = 0;
  if (x == 0) return true;
  const long double exponent = y * std::log(std::fabs(x));
  if (exponent > kExpLimit) return false;
  const long double r = std::exp(exponent);
  if (x > 0) {
    result = r;
    return true;
  }
  // The logarithm lost the sign of a negative base, which is put back here: (-2)^2 gives 4, (-2)^3
  // gives -8. An exponent up to 1E-6 above an even integer still counts as even; nearbyint drops
  // that excess so that fmod gives exactly 0.
  const long double fraction = y - std::trunc(y);
  const bool evenInteger = y > 1 && std::fabs(fraction) < 1E-6L &&
                           std::fmod(std::nearbyint(y), 2.0L) == 0;
  result = evenInteger ? r : -r;
  return true;
}

Evaluation Evaluate(ModelContext& context, std::string_view text, const ResearchNames* research,
                    int levelLimit, bool ask) {
  Parser parser(context, text, research, levelLimit, ask);
  Evaluation result = parser.run();
  // Written after a failure too, with the marker reached by then.
  context.ResultMarker = static_cast<std::int16_t>(result.marker);
  return result;
}

}  // namespace velmo
