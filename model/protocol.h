#pragma once
// Protocols: parameter files of integer constants, arrays of up to four
// indices and formulas over their elements. A protocol is compiled into the
// trees of its CompileScope and evaluated lazily: a cell's value is computed
// the first time it is read and kept until the protocol is reset (once per
// chain walk of a run).

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/model_context.h"
#include "model/protocol_records.h"

namespace velmo {

using CellIndices = std::array<std::int16_t, 4>;

// The parameter block of a Robot statement keeps the protocol, the link
// count and 4n + n^2 cell references as 4-byte entries in front of its 2n
// numbers, all inside the 256 slots of a statement's parameter area: 16
// links is the most that fits.
inline constexpr int kMaxRobotLinks = 16;

// Nesting of one formula, and of formulas reached through the cells they
// read, beyond which compiling or evaluating would exhaust the stack.
inline constexpr int kMaxFormulaDepth = 400;
inline constexpr int kMaxEvaluationDepth = 3000;

// Why reading a cell failed, for the message the reader of the cell shows.
enum class CellFault : std::uint8_t {
  kNone,
  kNoFormula,    // the cell has no expression (nothing assigned it)
  kRecursive,    // the cell is defined through itself
  kOutOfBounds,  // computed indices outside the variable's extents
  kTooDeep,      // a chain of formulas deeper than the evaluator allows
  kOther,        // no value defined (bound names, @, TR, T), a failed power, no cell
};

struct CellProblem {
  CellFault fault = CellFault::kNone;
  const ProtocolVariable* variable = nullptr;  // the cell's variable, when known
  CellIndices indices{};
};

// Compiles the protocol text into `scope` with the context's reader (the
// caller saves the model reader's state). False after the first error, with
// LastMessage, ErrorLine and ErrorColumn in the protocol text.
bool ParseProtocol(ModelContext& context, CompileScope& scope, std::string text);

// Binds every element reference with constant indices to its cell. An
// assigned array without the referenced cell, or constant indices outside
// the extents, set the scope's error; the first such reference goes to
// `problem`.
void CheckProtocol(CompileScope& scope, CellProblem* problem = nullptr);

// The cell of `name` (6 characters, compared exactly) with exactly these
// indices; a variable that nothing assigns gets a missing cell created
// empty. Null when there is no such variable or cell, or when the indices
// lie outside the variable's extents.
ArrayCell* FindCell(CompileScope& scope, std::string_view name, const CellIndices& indices);

// The value of the cell, computed when it is not yet evaluated. On failure
// the scope's error is set, the reason goes to `problem` and the result is
// the value the cell holds.
long double CellValue(CompileScope& scope, ArrayCell* cell, CellProblem* problem = nullptr);

// The value written by SET at run time.
void SetCell(ArrayCell& cell, long double value);

// Clears the scope's error and the evaluated flag of every cell.
void ResetProtocol(CompileScope& scope);

struct ParsedReference {
  std::string name;  // 6 characters
  CellIndices indices{};
  int errorPos = 0;  // 0 when the text was a valid reference
};

// A name with an optional bracketed list of unsigned integers or constant
// names, as Set, GET and Robot write it. Leaves the context's reader and
// error position as they were.
ParsedReference ParseReference(ModelContext& context, CompileScope& scope, const std::string& text);

ProtocolVariable* FindVariable(CompileScope& scope, std::string_view name);
ProtocolName* FindName(ProtocolName* list, std::string_view name);
// The variable that owns `cell` (null when none does).
const ProtocolVariable* VariableOfCell(const CompileScope& scope, const ArrayCell* cell);
// True when every index lies within the variable's extents.
bool IndicesInBounds(const ProtocolVariable& variable, const CellIndices& indices);
// "A[1,2,0,0]": the variable's name without blanks and its four indices.
std::string CellText(const ProtocolVariable* variable, const CellIndices& indices);
// The loaded protocol of that name (SameName), or null.
ProtocolRecord* FindProtocol(ModelRoot& root, std::string_view name);
// A name padded or cut to the 6 characters names are stored with.
std::string StoredName(std::string_view name);

// The link count of a compiled Robot element (0 when its cells do not make
// one) and the parameter slot where its 2n numbers start.
int RobotLinkCount(const ElementRecord& robot);
int RobotNumbersOffset(const ElementRecord& robot);

// Tree nodes and their release (a node owns its operands; a bound cell is
// owned by its variable).
ExprNode* NewNode(std::uint8_t kind);
void ReleaseTree(ExprNode* node);
void ReleaseScope(CompileScope& scope);

}  // namespace velmo
