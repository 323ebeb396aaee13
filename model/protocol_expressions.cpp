/*
 * Turns formula text into the node trees that CellEvaluator computes, by recursive descent.
 * expression() handles sums, term() products and '@', power() exponents and factor() single
 * operands, which may lead back to expression(). The methods share the reader r_, which moves
 * forward as text is consumed, and the scope s_, where names are looked up and new variables
 * added. After an error a returned tree may be null, so callers test failed() before using it. A
 * tree comes with its depth, kept apart from nesting_, the recursion of the parser itself.
 */
#include "model/protocol_expressions.h"

#include <algorithm>
#include <iterator>

#include "model/core/cp866.h"
#include "model/model_messages.h"
#include "model/protocol_messages.h"
#include "model/protocol_nodes.h"

namespace velmo {

namespace {

namespace pm = msg::protocol;
using namespace protocol_node;

// Holds a level for as long as it lives, so early returns restore the counter too. A copy would
// take the level back twice, hence the deleted copying.
class Nesting {
 public:
  explicit Nesting(int& level) : level_(level) { ++level_; }
  ~Nesting() { --level_; }
  Nesting(const Nesting&) = delete;
  Nesting& operator=(const Nesting&) = delete;

 private:
  int& level_;
};

}  // namespace

// Takes ownership of the operands by position; an empty Tree leaves a null slot and adds no depth.
// Their depths are copied in first, so `depth` may also name one of them. A result that is too
// deep is still returned, with the error set.
Tree ProtocolExpressions::node(std::uint8_t kind, int& depth, std::initializer_list<std::pair<Tree*, int>> operands) {
  Tree result(NewNode(kind));
  int deepest = 0;
  std::size_t k = 0;
  for (const auto& [operand, operandDepth] : operands) {
    result->operands[k++] = operand->release();
    if (operandDepth > deepest) deepest = operandDepth;
  }
  depth = deepest + 1;
  if (depth > kMaxFormulaDepth) fail(pm::kFormulaTooDeep);
  return result;
}

Tree ProtocolExpressions::binary(std::uint8_t kind, Tree a, int da, Tree b, int db, int& depth) {
  return node(kind, depth, {{&a, da}, {&b, db}});
}


Tree ProtocolExpressions::expression(int& depth) {
  Nesting nesting(nesting_);
  // Guards the parser's own stack. Parentheses create no node, so a text like ((((1)))) has depth
  // 1 and the check in node() would not notice it.
  if (nesting_ > kMaxFormulaDepth) {
    fail(pm::kFormulaTooDeep);
    return nullptr;
  }
  r_.skipBlanks();
  if (failed() || endAt(pm::kEndInExpression)) return nullptr;
  // The sign covers the whole first term: -2^2 is -(2^2) = -4, while -a+b is (-a)+b. A sign is
  // read only at the start of an expression, so 2*(-3) needs its parentheses.
  const bool minus = at('-');
  if (minus || at('+')) {
    r_.advance();
    r_.skipBlanks();
  }
  Tree result = term(depth);
  if (failed()) return nullptr;
  if (minus) {
    Tree wrapped = node(kFunction, depth, {{&result, depth}});
    wrapped->function = kMinus;
    result = std::move(wrapped);
  }
  while (!failed()) {
    r_.skipBlanks();
    if (failed() || !(at('+') || at('-'))) break;
    const std::uint8_t kind = at('+') ? kAdd : kSubtract;
    r_.advance();
    int d = 0;
    Tree right = term(d);
    if (failed()) return nullptr;
    // Each further term puts the tree so far one level lower: 1+2+3 has depth 3. A flat sum of 401
    // numbers therefore exceeds kMaxFormulaDepth although the parser does not nest.
    result = binary(kind, std::move(result), depth, std::move(right), d, depth);
  }
  return failed() ? nullptr : std::move(result);
}

Tree ProtocolExpressions::term(int& depth) {
  Tree result = power(depth);
  while (!failed()) {
    r_.skipBlanks();
    if (failed() || !(at('*') || at('/') || at('@'))) break;
    const std::uint8_t kind = at('*') ? kMultiply : at('/') ? kDivide : kAt;
    r_.advance();
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInFactor)) return nullptr;
    int d = 0;
    Tree right = power(d);
    if (failed()) return nullptr;
    result = binary(kind, std::move(result), depth, std::move(right), d, depth);
  }
  return failed() ? nullptr : std::move(result);
}

Tree ProtocolExpressions::power(int& depth) {
  Tree result = factor(depth);
  while (!failed()) {
    r_.skipBlanks();
    if (failed() || !at('^')) break;
    r_.advance();
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInExponent)) return nullptr;
    int d = 0;
    Tree right = factor(d);
    if (failed()) return nullptr;
    // The tree so far becomes the base, so powers group from the left: 2^3^2 is (2^3)^2 = 64, not
    // 512.
    result = binary(kPower, std::move(result), depth, std::move(right), d, depth);
  }
  return failed() ? nullptr : std::move(result);
}

Tree ProtocolExpressions::factor(int& depth) {
  r_.skipBlanks();
  if (failed() || endAt(pm::kEndInExpression)) return nullptr;
  const unsigned char c = r_.current();
  if (isDigit(c) || c == '.') {
    const long double value = r_.readNumber();
    if (failed()) return nullptr;
    Tree number(NewNode(kNumber));
    number->number = value;
    depth = 1;
    return number;
  }
  if (c == '(') {
    r_.advance();
    Tree inner = expression(depth);
    if (failed()) return nullptr;
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInParenthesis)) return nullptr;
    if (!at(')')) {
      fail(pm::kMissingClose);
      return nullptr;
    }
    r_.advance();
    return inner;
  }
  if (c == '$' || c == '#') return binding(c == '$' ? kBindDollar : kBindHash, depth);
  if (!isNameLetter(c)) {
    fail(pm::kBadCharacter);
    return nullptr;
  }
  const std::string name = r_.readName();
  if (failed()) return nullptr;
  r_.skipBlanks();
  if (failed()) return nullptr;
  // Tested before the name lists, so a name followed by '(' is a call even when a constant has the
  // same name.
  if (at('(')) return functionCall(name, depth);
  if (const ProtocolName* bound = FindName(s_.boundNames, name)) {
    Tree result(NewNode(kBoundName));
    result->boundName = static_cast<std::int16_t>(-bound->value);
    depth = 1;
    return result;
  }
  const ProtocolName* known = FindName(s_.names, name);
  if (known != nullptr && known->value >= 0) {
    Tree number(NewNode(kNumber));
    // The constant is folded into a number, which lets ReferenceBinder treat A[N] with N = 3 as
    // A[3] and bind it. A negative entry is not taken as a constant and goes on to element().
    number->number = static_cast<long double>(known->value);
    depth = 1;
    return number;
  }
  return element(name, depth);
}

// Reads the arguments of a call after its '(' up to the closing ')'.
bool ProtocolExpressions::arguments(std::array<Tree, 4>& args, std::array<int, 4>& depths, std::size_t count) {
  r_.advance();  // '('
  for (std::size_t k = 0; k < count; ++k) {
    args[k] = expression(depths[k]);
    if (failed()) return false;
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInExpression)) return false;
    // Enforces the exact count: IF with three arguments fails at its ')' for lack of a comma, and
    // MIN with three fails at the second comma.
    const char wanted = k + 1 < count ? ',' : ')';
    if (!at(wanted)) {
      fail(wanted == ',' ? pm::kMissingComma : pm::kMissingClose);
      return false;
    }
    r_.advance();
  }
  return !failed();
}

Tree ProtocolExpressions::functionCall(const std::string& name, int& depth) {
  std::uint8_t kind = kFunction;
  std::size_t count = 1;
  std::uint8_t code = 0;
  if (SameName(name, "IF")) {
    kind = kIf;
    count = 4;
  } else if (SameName(name, "MIN") || SameName(name, "MAX")) {
    kind = SameName(name, "MIN") ? kMin : kMax;
    count = 2;
  } else {
    const auto* found = std::find_if(std::begin(kFunctionNames), std::end(kFunctionNames),
                                     [&](const char* f) { return SameName(name, f); });
    if (found == std::end(kFunctionNames)) {
      fail(pm::kUndefinedFunction);
      return nullptr;
    }
    // The code is the position in kFunctionNames, so the table's order must match the codes
    // CellEvaluator::function() switches on.
    code = static_cast<std::uint8_t>(found - std::begin(kFunctionNames));
  }
  std::array<Tree, 4> args;
  std::array<int, 4> depths{};
  if (!arguments(args, depths, count)) return nullptr;
  Tree result = node(kind, depth, {{&args[0], depths[0]}, {&args[1], depths[1]},
                                   {&args[2], depths[2]}, {&args[3], depths[3]}});
  result->function = code;
  return result;
}

// $(name, e1, e2, e3) and #(name, e1, e2, e3); the name is bound only
// inside the parentheses.
Tree ProtocolExpressions::binding(std::uint8_t kind, int& depth) {
  r_.advance();  // '$' or '#'
  r_.skipBlanks();
  if (failed() || endAt(pm::kEndInExpression)) return nullptr;
  if (!at('(')) {
    fail(pm::kMissingOpen);
    return nullptr;
  }
  r_.advance();
  const std::string name = r_.readName();
  if (failed()) return nullptr;
  // A name already in use as a constant or by an enclosing binding is refused. Variables are not
  // looked at; inside the parentheses the bound name hides a variable of the same name.
  if (FindName(s_.names, name) != nullptr || FindName(s_.boundNames, name) != nullptr) {
    fail(pm::kBadParameterName);
    return nullptr;
  }
  const int number = boundCount() + 1;
  addName(s_.boundNames, name, static_cast<std::int16_t>(number));
  r_.skipBlanks();
  if (failed() || endAt(pm::kEndInExpression)) return nullptr;
  if (!at(',')) {
    fail(pm::kMissingComma);
    return nullptr;
  }
  std::array<Tree, 4> args;
  std::array<int, 4> depths{};
  // arguments() skips one character without looking at it; here that is the comma after the name,
  // where a call has its '('.
  if (!arguments(args, depths, 3)) return nullptr;
  // Must come after the arguments, which may use the name; from here on it can be bound again.
  forgetLastBoundName();
  Tree result = node(kind, depth, {{&args[0], depths[0]}, {&args[1], depths[1]},
                                   {&args[2], depths[2]}});
  result->boundName = static_cast<std::int16_t>(-number);
  return result;
}

// A variable (created unassigned when it is new) with optional index
// expressions.
Tree ProtocolExpressions::element(const std::string& name, int& depth) {
  ProtocolVariable* variable = FindVariable(s_, name);
  // Lets a formula use a variable before its assignment appears; CheckProtocol looks up the cells
  // once the text is read.
  if (variable == nullptr) variable = newVariable(name);
  std::array<Tree, 4> indices;
  std::array<int, 4> depths{};
  if (at('[')) {
    r_.advance();
    for (std::size_t count = 0;; ++count) {
      if (count == indices.size()) {
        fail(pm::kTooManyIndices);
        return nullptr;
      }
      indices[count] = expression(depths[count]);
      if (failed()) return nullptr;
      r_.skipBlanks();
      if (failed() || endAt(pm::kEndInIndex)) return nullptr;
      if (at(']')) {
        r_.advance();
        break;
      }
      if (!at(',')) {
        fail(pm::kMissingBracket);
        return nullptr;
      }
      r_.advance();
    }
  }
  // Omitted indices stay null and count as 0 when evaluated: A[2] and A[2,0,0,0] mean the same
  // cell.
  Tree result = node(kElement, depth, {{&indices[0], depths[0]}, {&indices[1], depths[1]},
                                       {&indices[2], depths[2]}, {&indices[3], depths[3]}});
  result->variable = variable;
  return result;
}

}  // namespace velmo
