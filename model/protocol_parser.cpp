// The protocol compiler: statements OUTPUT, DIM, CONST and assignments, and
// formulas compiled into expression trees. Stops at the first error.
#include <algorithm>
#include <iterator>
#include <memory>

#include "model/core/cp866.h"
#include "model/model_messages.h"
#include "model/protocol.h"
#include "model/protocol_messages.h"
#include "model/reader.h"

namespace velmo {

namespace {

namespace pm = msg::protocol;

struct TreeDeleter {
  void operator()(ExprNode* node) const { ReleaseTree(node); }
};
using Tree = std::unique_ptr<ExprNode, TreeDeleter>;

// Expression node kinds.
enum : std::uint8_t {
  kNumber = 0, kAdd = 1, kSubtract = 2, kMultiply = 3, kDivide = 4, kPower = 5,
  kBindDollar = 6, kBindHash = 7, kElement = 8, kIf = 10, kFunction = 12, kBoundName = 13,
  kAt = 14, kMin = 15, kMax = 16,
};

constexpr const char* kFunctionNames[] = {"MINUS", "LN", "LG", "EXP", "SIN", "COS", "TG", "TR", "T"};
constexpr std::uint8_t kMinusFunction = 0;

class ProtocolParser {
 public:
  ProtocolParser(ModelContext& context, CompileScope& scope) : s_(scope), r_(context) {}

  bool run(std::string text) {
    r_.startFile(std::move(text));
    r_.nextChar();
    if (r_.atEnd()) {
      r_.endOfText(pm::kEndInProtocol);
      return false;
    }
    while (!failed()) {
      r_.skipBlanks();
      while (!failed() && !r_.atEnd() && r_.current() == ';') r_.skip();
      if (failed() || r_.atEnd()) break;
      statement();
    }
    releaseBoundNames();
    return !failed();
  }

  // A name with an optional DIM-form index list, the whole text.
  ParsedReference reference(std::string text) {
    ParsedReference result;
    r_.startString(std::move(text));
    result.name = r_.readName();
    if (!failed()) r_.skipBlanks();
    if (!failed() && at('[')) dimIndices(result.indices);
    if (!failed()) r_.skipBlanks();
    if (!failed() && !r_.atEnd()) fail(pm::kBadCharacter);
    if (failed()) result.errorPos = r_.linePos() > 1 ? r_.linePos() - 1 : 1;
    return result;
  }

 private:
  bool failed() const { return s_.CompileError; }
  void fail(const char* utf8) { r_.reportError(ru(utf8)); }
  bool at(char c) const { return !r_.atEnd() && r_.current() == static_cast<unsigned char>(c); }
  // True (after the end-of-text error for `word`) at the end of the text.
  bool endAt(const char* word) {
    if (!r_.atEnd()) return false;
    r_.endOfText(word);
    return true;
  }

  // ---- names --------------------------------------------------------------

  ProtocolName* addName(ProtocolName*& list, const std::string& name, std::int16_t value) {
    auto* node = new ProtocolName{name, value, nullptr};
    ProtocolName** tail = &list;
    while (*tail != nullptr) tail = &(*tail)->next;
    *tail = node;
    return node;
  }

  int boundCount() const {
    int n = 0;
    for (const ProtocolName* p = s_.boundNames; p != nullptr; p = p->next) ++n;
    return n;
  }

  void releaseBoundNames() {
    while (s_.boundNames != nullptr) {
      ProtocolName* next = s_.boundNames->next;
      delete s_.boundNames;
      s_.boundNames = next;
    }
  }

  void forgetLastBoundName() {
    ProtocolName** tail = &s_.boundNames;
    if (*tail == nullptr) return;
    while ((*tail)->next != nullptr) tail = &(*tail)->next;
    delete *tail;
    *tail = nullptr;
  }

  ProtocolVariable* newVariable(const std::string& name) {
    addName(s_.names, name, -1);
    auto* variable = new ProtocolVariable;
    variable->name = name;
    (s_.lastVariable != nullptr ? s_.lastVariable->next : s_.variables) = variable;
    s_.lastVariable = variable;
    return variable;
  }

  // ---- statements ---------------------------------------------------------

  void statement() {
    const std::string word = r_.readName();
    if (failed()) return;
    if (SameName(word, "OUTPUT")) {
      outputStatement();
    } else if (SameName(word, "DIM")) {
      dimStatement();
    } else if (SameName(word, "CONST")) {
      constStatement();
    } else {
      assignment(word);
    }
    if (failed()) return;
    endOfStatement();
  }

  void endOfStatement() {
    releaseBoundNames();
    r_.skipBlanks();
    if (!failed() && !r_.atEnd() && !at(';')) fail(pm::kMissingSemicolon);
  }

  // After one item of a list: true when a comma follows (consumed).
  bool nextItem() {
    r_.skipBlanks();
    if (failed() || !at(',')) return false;
    r_.advance();
    return !failed();
  }

  void outputStatement() {
    do {
      const std::string name = r_.readName();
      if (failed()) return;
      ProtocolVariable* variable = FindVariable(s_, name);
      if (variable != nullptr && variable->mark == 1) {
        fail(pm::kRepeatedOutput);
        return;
      }
      if (variable == nullptr || variable->mark != 2) {
        fail(pm::kOutputUndefined);
        return;
      }
      variable->mark = 1;
    } while (nextItem());
  }

  void dimStatement() {
    do {
      const std::string name = r_.readName();
      if (failed()) return;
      if (FindName(s_.names, name) != nullptr || FindName(s_.boundNames, name) != nullptr) {
        fail(pm::kRepeatedVariable);
        return;
      }
      ProtocolVariable* variable = newVariable(name);
      r_.skipBlanks();
      if (at('[') && !dimIndices(variable->dims)) return;
    } while (nextItem());
  }

  void constStatement() {
    do {
      const std::string name = r_.readName();
      if (failed()) return;
      if (FindName(s_.names, name) != nullptr || FindName(s_.boundNames, name) != nullptr) {
        fail(pm::kRepeatedConstant);
        return;
      }
      r_.skipBlanks();
      if (failed()) return;
      if (!at('=')) {
        fail(pm::kBadConstant);
        return;
      }
      r_.advance();
      const int value = r_.readInteger();
      if (failed()) return;
      if (value < 0) {  // beyond the 16-bit range a constant holds
        fail(pm::kBadConstant);
        return;
      }
      addName(s_.names, name, static_cast<std::int16_t>(value));
    } while (nextItem());
  }

  // "[item, ...]" at the current '['; `item` reads one index into `value`.
  template <typename ReadItem>
  bool indexList(CellIndices& indices, ReadItem item) {
    indices = {};
    r_.advance();  // '['
    for (std::size_t count = 0;; ++count) {
      if (count == indices.size()) {
        fail(pm::kTooManyIndices);
        return false;
      }
      r_.skipBlanks();
      if (failed() || endAt(pm::kEndInIndex)) return false;
      if (!item(indices[count])) return false;
      r_.skipBlanks();
      if (failed() || endAt(pm::kEndInIndex)) return false;
      if (at(']')) {
        r_.advance();
        return !failed();
      }
      if (!at(',')) {
        fail(pm::kMissingBracket);
        return false;
      }
      r_.advance();
    }
  }

  // An unsigned integer index; beyond the 16-bit range it is outside every
  // extent.
  bool integerIndex(std::int16_t& value) {
    const int number = r_.readInteger();
    if (failed()) return false;
    if (number < 0) {
      fail(pm::kOutOfBounds);
      return false;
    }
    value = static_cast<std::int16_t>(number);
    return true;
  }

  // DIM form: an unsigned integer or a constant.
  bool dimIndices(CellIndices& indices) {
    return indexList(indices, [this](std::int16_t& value) {
      if (isDigit(r_.current())) return integerIndex(value);
      const std::string name = r_.readName();
      if (failed()) return false;
      const ProtocolName* known = FindName(s_.names, name);
      if (known == nullptr) {
        fail(pm::kConstantUndeclared);
        return false;
      }
      if (known->value < 0) {
        fail(pm::kConstantNotVariable);
        return false;
      }
      value = known->value;
      return true;
    });
  }

  // Assignment form: an integer, a constant, or a new name bound as a
  // formal index (stored as -k).
  bool assignmentIndices(CellIndices& indices) {
    return indexList(indices, [this](std::int16_t& value) {
      if (isDigit(r_.current())) return integerIndex(value);
      const std::string name = r_.readName();
      if (failed()) return false;
      const ProtocolName* known = FindName(s_.names, name);
      if (known != nullptr && known->value >= 0) {
        value = known->value;
        return true;
      }
      if (known != nullptr || FindName(s_.boundNames, name) != nullptr) {
        fail(pm::kBadParameterName);
        return false;
      }
      const int number = boundCount() + 1;
      addName(s_.boundNames, name, static_cast<std::int16_t>(number));
      value = static_cast<std::int16_t>(-number);
      return true;
    });
  }

  static bool overlaps(const CellIndices& a, const CellIndices& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && a[i] > 0 && b[i] > 0) return false;
    }
    return true;
  }

  ArrayCell* appendCell(ProtocolVariable& variable, const CellIndices& indices) {
    ArrayCell** tail = &variable.cells;
    while (*tail != nullptr) {
      if (overlaps((*tail)->indices, indices)) {
        fail(pm::kRepeatedAssignment);
        return nullptr;
      }
      tail = &(*tail)->next;
    }
    *tail = new ArrayCell;
    (*tail)->indices = indices;
    return *tail;
  }

  void assignment(const std::string& name) {
    ProtocolVariable* variable = FindVariable(s_, name);
    if (variable == nullptr) {
      if (FindName(s_.names, name) != nullptr) {  // a constant
        fail(pm::kRepeatedConstant);
        return;
      }
      variable = newVariable(name);
    }
    variable->mark = 2;
    CellIndices indices{};
    r_.skipBlanks();
    if (failed()) return;
    if (at('[') && !assignmentIndices(indices)) return;
    for (std::size_t i = 0; i < indices.size(); ++i) {
      if (indices[i] > variable->dims[i] || (indices[i] != 0 && variable->dims[i] == 0)) {
        fail(pm::kOutOfBounds);
        return;
      }
    }
    ArrayCell* cell = appendCell(*variable, indices);
    if (cell == nullptr) return;
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInAssignment)) return;
    if (!at('=')) {
      fail(pm::kNoAssignment);
      return;
    }
    r_.advance();
    r_.skipBlanks();
    if (failed()) return;
    if (at('[')) {
      vectorForm(*variable, *cell);
      return;
    }
    int depth = 0;
    cell->expression = expression(depth).release();
  }

  // name[...] = [e, e, ...]: the free indices count from 1 like an odometer,
  // the last free index fastest.
  void vectorForm(ProtocolVariable& variable, ArrayCell& first) {
    std::array<std::size_t, 4> free{};
    std::size_t freeCount = 0;
    long long total = 1;
    for (std::size_t i = 0; i < 4; ++i) {
      if (first.indices[i] == 0 && variable.dims[i] > 0) {
        free[freeCount++] = i;
        total *= variable.dims[i];
      }
    }
    if (freeCount == 0) {
      fail(pm::kOneElementNeeded);
      return;
    }
    CellIndices current = first.indices;
    for (std::size_t k = 0; k < freeCount; ++k) current[free[k]] = 1;
    r_.advance();  // '['
    ArrayCell* cell = &first;
    for (long long produced = 1;; ++produced) {
      cell->indices = current;
      int depth = 0;
      cell->expression = expression(depth).release();
      if (failed()) return;
      r_.skipBlanks();
      if (failed() || endAt(pm::kEndInExpression)) return;
      if (at(']')) {
        r_.advance();
        if (produced < total) fail(pm::kArrayIncomplete);
        return;
      }
      if (!at(',')) {
        fail(pm::kMissingBracket);
        return;
      }
      if (produced == total) {
        fail(pm::kTooManyElements);
        return;
      }
      r_.advance();
      for (std::size_t k = freeCount; k-- > 0;) {
        const std::size_t i = free[k];
        if (current[i] < variable.dims[i]) {
          ++current[i];
          break;
        }
        current[i] = 1;
      }
      cell->next = new ArrayCell;
      cell = cell->next;
    }
  }

  // ---- expressions --------------------------------------------------------

  Tree node(std::uint8_t kind, int& depth, std::initializer_list<std::pair<Tree*, int>> operands) {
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

  Tree binary(std::uint8_t kind, Tree a, int da, Tree b, int db, int& depth) {
    return node(kind, depth, {{&a, da}, {&b, db}});
  }

  class Nesting {
   public:
    explicit Nesting(int& level) : level_(level) { ++level_; }
    ~Nesting() { --level_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    int& level_;
  };

  Tree expression(int& depth) {
    Nesting nesting(nesting_);
    if (nesting_ > kMaxFormulaDepth) {
      fail(pm::kFormulaTooDeep);
      return nullptr;
    }
    r_.skipBlanks();
    if (failed() || endAt(pm::kEndInExpression)) return nullptr;
    const bool minus = at('-');
    if (minus || at('+')) {
      r_.advance();
      r_.skipBlanks();
    }
    Tree result = term(depth);
    if (failed()) return nullptr;
    if (minus) {
      Tree wrapped = node(kFunction, depth, {{&result, depth}});
      wrapped->function = kMinusFunction;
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
      result = binary(kind, std::move(result), depth, std::move(right), d, depth);
    }
    return failed() ? nullptr : std::move(result);
  }

  Tree term(int& depth) {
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

  Tree power(int& depth) {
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
      result = binary(kPower, std::move(result), depth, std::move(right), d, depth);
    }
    return failed() ? nullptr : std::move(result);
  }

  Tree factor(int& depth) {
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
      number->number = static_cast<long double>(known->value);
      depth = 1;
      return number;
    }
    return element(name, depth);
  }

  // Reads the arguments of a call after its '(' up to the closing ')'.
  bool arguments(std::array<Tree, 4>& args, std::array<int, 4>& depths, std::size_t count) {
    r_.advance();  // '('
    for (std::size_t k = 0; k < count; ++k) {
      args[k] = expression(depths[k]);
      if (failed()) return false;
      r_.skipBlanks();
      if (failed() || endAt(pm::kEndInExpression)) return false;
      const char wanted = k + 1 < count ? ',' : ')';
      if (!at(wanted)) {
        fail(wanted == ',' ? pm::kMissingComma : pm::kMissingClose);
        return false;
      }
      r_.advance();
    }
    return !failed();
  }

  Tree functionCall(const std::string& name, int& depth) {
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
  Tree binding(std::uint8_t kind, int& depth) {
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
    if (!arguments(args, depths, 3)) return nullptr;
    forgetLastBoundName();
    Tree result = node(kind, depth, {{&args[0], depths[0]}, {&args[1], depths[1]},
                                     {&args[2], depths[2]}});
    result->boundName = static_cast<std::int16_t>(-number);
    return result;
  }

  // A variable (created unassigned when it is new) with optional index
  // expressions.
  Tree element(const std::string& name, int& depth) {
    ProtocolVariable* variable = FindVariable(s_, name);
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
    Tree result = node(kElement, depth, {{&indices[0], depths[0]}, {&indices[1], depths[1]},
                                         {&indices[2], depths[2]}, {&indices[3], depths[3]}});
    result->variable = variable;
    return result;
  }

  CompileScope& s_;
  Reader r_;
  int nesting_ = 0;
};

}  // namespace

ParsedReference ParseReference(ModelContext& context, CompileScope& scope, const std::string& text) {
  const ReaderState savedReader = context.reader;
  const std::int16_t savedLine = context.ErrorLine;
  const std::int16_t savedColumn = context.ErrorColumn;
  const std::string savedMessage = context.LastMessage;
  const bool savedError = scope.CompileError;
  CompileScope* previous = context.scope;
  scope.CompileError = false;
  context.scope = &scope;
  ParsedReference result = ProtocolParser(context, scope).reference(text);
  context.scope = previous;
  scope.CompileError = savedError;
  context.LastMessage = savedMessage;
  context.ErrorColumn = savedColumn;
  context.ErrorLine = savedLine;
  context.reader = savedReader;
  return result;
}

bool ParseProtocol(ModelContext& context, CompileScope& scope, std::string text) {
  CompileScope* previous = context.scope;
  context.scope = &scope;
  ProtocolParser parser(context, scope);
  const bool ok = parser.run(std::move(text));
  context.scope = previous;
  return ok;
}

}  // namespace velmo
