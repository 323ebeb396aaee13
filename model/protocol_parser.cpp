// The protocol compiler: statements OUTPUT, DIM, CONST and assignments; the
// formulas are compiled by the expression half (protocol_expressions.h).
// Stops at the first error.
#include <algorithm>
#include <iterator>
#include <memory>

#include "model/core/cp866.h"
#include "model/model_messages.h"
#include "model/protocol.h"
#include "model/protocol_expressions.h"
#include "model/protocol_messages.h"

namespace velmo {

namespace {

namespace pm = msg::protocol;

// Serves two entry points: run() compiles a whole protocol into the scope, reference() only reads
// a name with indices. Methods report an error with fail() and return at once, and their callers
// test failed() before reading on, so the position of the first error is kept.
class ProtocolParser : ProtocolExpressions {
 public:
  ProtocolParser(ModelContext& context, CompileScope& scope) : ProtocolExpressions(context, scope) {}

  bool run(std::string text) {
    r_.startFile(std::move(text));
    r_.nextChar();
    // A text without a single character is an error, not an empty protocol.
    if (r_.atEnd()) {
      r_.endOfText(pm::kEndInProtocol);
      return false;
    }
    while (!failed()) {
      r_.skipBlanks();
      while (!failed() && !r_.atEnd() && r_.current() == ';') r_.skip();
      // The end of the text is a normal way out only here, between statements; inside one it is
      // reported by the method reading it.
      if (failed() || r_.atEnd()) break;
      statement();
    }
    // statement() returns before endOfStatement() when it fails, so the bound names of the failed
    // statement are still there and are released here.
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
    // The position is at least 1 on failure, so callers can take 0 as success. A reader position
    // of 5 gives 4, and 0 or 1 gives 1.
    if (failed()) result.errorPos = r_.linePos() > 1 ? r_.linePos() - 1 : 1;
    return result;
  }

 private:
  // ---- statements ---------------------------------------------------------

  void statement() {
    // The first word alone selects the statement, so the three keywords cannot be assigned as
    // variables.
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

  // Bound names live for one statement; releasing them here lets the next statement reuse the same
  // index names. The semicolon is checked but left for run() to skip, and the last statement may
  // go without one.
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
      // Tested before the check for mark 2, which would otherwise report a variable listed twice
      // as undefined.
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
      // Variables and constants share one name list, so DIM also refuses the name of a constant,
      // and a variable that an earlier assignment has created.
      if (FindName(s_.names, name) != nullptr || FindName(s_.boundNames, name) != nullptr) {
        fail(pm::kRepeatedVariable);
        return;
      }
      ProtocolVariable* variable = newVariable(name);
      r_.skipBlanks();
      // Without brackets the extents stay 0, which makes the variable a scalar.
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
      // The sign of the stored value is what tells the two kinds of names apart: -1 marks a
      // variable, so a constant has to be 0 or more.
      addName(s_.names, name, static_cast<std::int16_t>(value));
    } while (nextItem());
  }

  // "[item, ...]" at the current '['; `item` reads one index into `value`.
  template <typename ReadItem>
  bool indexList(CellIndices& indices, ReadItem item) {
    // Positions that the list does not reach stay 0, the mark of an unused index.
    indices = {};
    r_.advance();  // '['
    for (std::size_t count = 0;; ++count) {
      // Tested before an index is read, so nothing is written past the array: in A[1,2,3,4,5] the
      // fifth index fails here.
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
      // A negative value marks a variable, whose value is not known while the extents are being
      // read.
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
    // A[i,2,j] becomes {-1, 2, -2, 0}: constants and integers are stored as they are, new names by
    // their negated number.
    return indexList(indices, [this](std::int16_t& value) {
      if (isDigit(r_.current())) return integerIndex(value);
      const std::string name = r_.readName();
      if (failed()) return false;
      const ProtocolName* known = FindName(s_.names, name);
      if (known != nullptr && known->value >= 0) {
        value = known->value;
        return true;
      }
      // Reached by a known variable or a name already bound in this statement; a constant has
      // returned above.
      if (known != nullptr || FindName(s_.boundNames, name) != nullptr) {
        fail(pm::kBadParameterName);
        return false;
      }
      // Numbering starts at 1 because 0 already means that no index was given.
      const int number = boundCount() + 1;
      addName(s_.boundNames, name, static_cast<std::int16_t>(number));
      value = static_cast<std::int16_t>(-number);
      return true;
    });
  }

  // Two cells are apart only if some position holds two different fixed indices; 0 and bound names
  // match everything. {1,2} and {-1,3} are apart through 2 and 3, while {1,-1} and {-1,2} meet in
  // the element [1,2].
  static bool overlaps(const CellIndices& a, const CellIndices& b) {
    for (std::size_t i = 0; i < a.size(); ++i) {
      if (a[i] != b[i] && a[i] > 0 && b[i] > 0) return false;
    }
    return true;
  }

  // Walks the whole list by the address of each link, so an empty list needs no special case and
  // the order of assignment is kept. The new cell belongs to the variable at once, even if its
  // right-hand side fails to compile later.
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
      // The name is known but is not a variable, so it must be a constant, which cannot be
      // assigned.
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
      // With DIM A[3], A[4] fails the first test and A[i,j] the second, having no second extent.
      // Bound names are negative and pass the first test; missing indices are 0 and pass both.
      if (indices[i] > variable->dims[i] || (indices[i] != 0 && variable->dims[i] == 0)) {
        fail(pm::kOutOfBounds);
        return;
      }
    }
    // Appended while missing indices are still 0, so the overlap test covers every element that a
    // bracketed list may fill in later.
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
    // The cell takes over the tree as a plain pointer; after an error it is null.
    cell->expression = expression(depth).release();
  }

  // name[...] = [e, e, ...]: the free indices count from 1 like an odometer,
  // the last free index fastest.
  void vectorForm(ProtocolVariable& variable, ArrayCell& first) {
    std::array<std::size_t, 4> free{};
    std::size_t freeCount = 0;
    // Four extents of up to 32767 multiply to about 1.15e18, which overflows 32 bits but fits
    // here.
    long long total = 1;
    for (std::size_t i = 0; i < 4; ++i) {
      // An index is free when the statement leaves it out but the variable has an extent for it.
      // With DIM A[2,3], A=[...] frees both and expects 6 expressions, A[2]=[...] frees the second
      // and expects 3.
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
    // The cell already in the list takes the first expression; it is the last of the list, so the
    // others can be linked behind it.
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
      // A comma after the last element is refused before another cell is made, so the indices
      // below never wrap round to the start.
      if (produced == total) {
        fail(pm::kTooManyElements);
        return;
      }
      r_.advance();
      // Raises the last free index; one that has reached its extent goes back to 1 and carries to
      // the free index before it. With extents 2 and 3, {1,3} is followed by {2,1}.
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
};

}  // namespace

// Reads a reference in the middle of another compilation: reader, error position, message, error
// flag and current scope are put back afterwards, so a failure shows only in the errorPos of the
// result. The scope gains no names, as only existing constants can serve as indices.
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

// Restores only the current scope. Reader and error position are left as the parser ended, so the
// caller has to save them if it goes on with its own text.
bool ParseProtocol(ModelContext& context, CompileScope& scope, std::string text) {
  CompileScope* previous = context.scope;
  context.scope = &scope;
  ProtocolParser parser(context, scope);
  const bool ok = parser.run(std::move(text));
  context.scope = previous;
  return ok;
}

}  // namespace velmo
