/*
 * Turns a formula text into postfix instructions by recursive descent and runs them on a stack of
 * long doubles. Parsing goes from sum through term and power to factor, which returns to sum for
 * parentheses and function arguments; each level emits an operator after its operands. Signals are
 * kept as pointers and read afresh on each run, so one program serves changing element values.
 * Unsupported text makes prepare return none, and refused arithmetic makes run return false.
 */
#include "engine/formula_program.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "model/evaluator.h"
#include "model/expression_lexer.h"

namespace velmo {

namespace {

constexpr long double kTiny = 1E-16L;
constexpr long double kExpLimit = 87;

}  // namespace

// Reads the plain part of the expression grammar into postfix code; gives
// up (ok_ false) at anything else.
class FormulaParser {
 public:
  FormulaParser(ModelContext& model, std::string_view text, int levelLimit, FormulaProgram& out)
      : model_(model), text_(text), levelLimit_(levelLimit), out_(out) {}

  bool parse() {
    sum();
    // The whole text must be consumed: for "2)" sum stops at the parenthesis with ok_ still true,
    // and only the position shows the rest.
    return ok_ && pos_ == text_.size();
  }

 private:
  using Op = FormulaProgram::Op;

  bool atEnd() const { return pos_ >= text_.size(); }
  unsigned char peek() const { return atEnd() ? 0 : static_cast<unsigned char>(text_[pos_]); }
  // Follows the stack height run will reach: operands raise it, binary operators lower it, the
  // others leave it. 2*3+4 needs 2 places, 2+3*4 needs 3.
  void emit(Op op, long double number = 0, const Real48* signal = nullptr) {
    out_.code_.push_back({op, number, signal});
    if (op == Op::Number || op == Op::Signal) {
      ++stack_;
      if (stack_ > out_.depth_) out_.depth_ = stack_;
    } else if (op == Op::Add || op == Op::Multiply || op == Op::Divide || op == Op::Power) {
      --stack_;
    }
  }
  // Failure is final, as nothing sets ok_ back to true. Instructions emitted afterwards do not
  // matter, because prepare drops the program.
  void giveUp() { ok_ = false; }

  void sum() {
    // The sign between two terms is read by the second term.
    term();
    while (ok_ && !atEnd() && (peek() == '+' || peek() == '-')) {
      term();
      // Subtraction adds a negated term: 5-2*3 becomes 5, 2, Negate, 3, Multiply, Add, which gives
      // 5 + (-2*3) = -1.
      emit(Op::Add);
    }
  }

  void term() {
    if (atEnd()) return giveUp();
    bool negative = false;
    if (peek() == '+') {
      ++pos_;
    } else if (peek() == '-') {
      negative = true;
      ++pos_;
    }
    power();
    // The sign is applied after the power and before any product, so -2^2 gives -4.
    if (negative) emit(Op::Negate);
    while (ok_ && !atEnd() && (peek() == '*' || peek() == '/')) {
      const bool divide = peek() == '/';
      ++pos_;
      if (atEnd()) return giveUp();
      power();
      emit(divide ? Op::Divide : Op::Multiply);
    }
  }

  void power() {
    factor();
    if (!ok_ || atEnd() || peek() != '^') return;
    ++pos_;
    factor();
    emit(Op::Power);
    // A chain such as 2^3^2 is left to the evaluator, as is a signed exponent like 2^-1, which
    // factor refuses.
    if (!atEnd() && peek() == '^') giveUp();
  }

  void factor() {
    if (!ok_) return;
    if (atEnd()) return giveUp();
    const unsigned char c = peek();
    if (isExpressionDigit(c) || c == '.') return number();
    if (c == '(') {
      ++pos_;
      parenthesised();
      return;
    }
    if (isExpressionNameChar(c)) return name();
    giveUp();
  }

  void parenthesised() {
    sum();
    if (!ok_ || atEnd() || peek() != ')') return giveUp();
    ++pos_;
  }

  void number() {
    // A run the evaluator would report stays with it.
    const DecimalNumber number = scanDecimalNumber(text_, pos_);
    if (!number.valid) return giveUp();
    pos_ = number.end;
    emit(Op::Number, number.value);
  }

  void name() {
    std::string word;
    while (!atEnd() && isExpressionNameChar(peek())) {
      unsigned char c = peek();
      if (c >= 'a' && c <= 'z') c = static_cast<unsigned char>(c - 32);
      word += static_cast<char>(c);
      ++pos_;
    }
    // A function must match the whole word. Once matched, it needs a parenthesis after it, so a
    // bare SIN is never looked up here as an element.
    if (word.size() <= 6) {
      static constexpr struct {
        const char* name;
        Op op;
      } kFunctions[] = {{"ABS", Op::Abs},   {"ATG", Op::Atg}, {"SIN", Op::Sin}, {"COS", Op::Cos},
                        {"SQRT", Op::Sqrt}, {"EXP", Op::Exp}, {"LN", Op::Ln}};
      for (const auto& f : kFunctions) {
        if (word == f.name) return call(f.op);
      }
      // Other functions stay with the evaluator.
      for (const char* other : {"ASIN", "ACOS", "SGN", "TG", "LG", "IF"}) {
        if (word == other) return giveUp();
      }
    }
    // Signals are looked up by exactly six characters: AB gains four spaces, and VOLTAGE is cut to
    // VOLTAG.
    std::string padded = word.substr(0, 6);
    padded.resize(6, ' ');
    // Looked up without asking and without leaving a message behind: a name
    // that is missing or needs the question stays with the evaluator.
    const std::string message = model_.LastMessage;
    const std::uint8_t status = model_.modelStatus();
    const Real48* signal = FindSignal(model_, padded, 0, levelLimit_, false);
    model_.LastMessage = message;
    model_.setModelStatus(status);
    if (!signal) return giveUp();
    emit(Op::Signal, 0, signal);
  }

  void call(Op op) {
    if (atEnd() || peek() != '(') return giveUp();
    ++pos_;
    parenthesised();
    emit(op);
  }

  ModelContext& model_;
  std::string_view text_;
  int levelLimit_;
  FormulaProgram& out_;
  std::size_t pos_ = 0;
  int stack_ = 0;
  bool ok_ = true;
};

std::optional<FormulaProgram> FormulaProgram::prepare(ModelContext& model, std::string_view text,
                                                      int levelLimit) {
  if (text.empty() || text.size() > kMaxExpressionLength) return std::nullopt;
  FormulaProgram program;
  FormulaParser parser(model, text, levelLimit, program);
  if (!parser.parse()) return std::nullopt;
  return program;
}

bool FormulaProgram::run(long double& value) const {
  // Each push comes from at least one character of the text, and prepare refuses texts longer than
  // kMaxExpressionLength, so this size suffices for any program.
  long double stack[kMaxExpressionLength + 1];
  int top = -1;
  for (const Instruction& in : code_) {
    switch (in.op) {
      case Op::Number:
        stack[++top] = in.number;
        break;
      case Op::Signal:
        stack[++top] = *in.signal;
        break;
      case Op::Negate:
        stack[top] = -1 * stack[top];
        break;
      case Op::Add:
        // In the binary operations, lowering top first leaves the left operand at top and the
        // right one just above it.
        --top;
        stack[top] = stack[top] + stack[top + 1];
        break;
      case Op::Multiply:
        --top;
        stack[top] = stack[top] * stack[top + 1];
        break;
      case Op::Divide:
        --top;
        if (std::fabs(stack[top + 1]) < kTiny) return false;
        stack[top] = stack[top] / stack[top + 1];
        break;
      case Op::Power: {
        --top;
        long double result = 0;
        if (!Power(stack[top], stack[top + 1], result)) return false;
        stack[top] = result;
        break;
      }
      case Op::Abs:
        stack[top] = std::fabs(stack[top]);
        break;
      case Op::Atg:
        stack[top] = std::atan(stack[top]);
        break;
      case Op::Sin:
        stack[top] = std::sin(stack[top]);
        break;
      case Op::Cos:
        stack[top] = std::cos(stack[top]);
        break;
      case Op::Sqrt:
        if (stack[top] < 0) return false;
        stack[top] = std::sqrt(stack[top]);
        break;
      case Op::Exp:
        // An argument of exactly 87 is still computed; only larger ones are refused.
        if (stack[top] > kExpLimit) return false;
        stack[top] = std::exp(stack[top]);
        break;
      case Op::Ln:
        if (stack[top] <= 0) return false;
        stack[top] = std::log(stack[top]);
        break;
    }
  }
  // A complete program leaves one result at the bottom of the stack. The output is written only
  // here, so a refused run leaves the caller's variable untouched.
  value = stack[0];
  return true;
}

}  // namespace velmo
