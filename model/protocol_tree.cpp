// The records of a protocol: lookup of names, variables and cells, and the
// release of everything a scope owns.
#include <cmath>

#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/protocol.h"

namespace velmo {

namespace {

void releaseNames(ProtocolName* name) {
  while (name != nullptr) {
    ProtocolName* next = name->next;
    delete name;
    name = next;
  }
}

// Each cell owns its expression tree, so the tree goes before the cell does.
void releaseCells(ArrayCell* cell) {
  while (cell != nullptr) {
    ArrayCell* next = cell->next;
    ReleaseTree(cell->expression);
    delete cell;
    cell = next;
  }
}

}  // namespace

// The caller owns the node until it is hung into a tree that ReleaseTree frees.
ExprNode* NewNode(std::uint8_t kind) {
  auto* node = new ExprNode;
  node->kind = kind;
  return node;
}

// Trees are at most kMaxFormulaDepth deep (the parser refuses deeper ones),
// so the recursion here is bounded.
void ReleaseTree(ExprNode* node) {
  // Null stands for an absent operand and ends the recursion.
  if (node == nullptr) return;
  for (ExprNode* operand : node->operands) ReleaseTree(operand);
  delete node;
}

// Frees variables with their cells and expressions, then both name lists. The pointers are cleared
// afterwards, so a second call finds nothing to free. lastFound is only cleared, not deleted.
void ReleaseScope(CompileScope& scope) {
  ProtocolVariable* variable = scope.variables;
  while (variable != nullptr) {
    ProtocolVariable* next = variable->next;
    releaseCells(variable->cells);
    ReleaseTree(variable->expression);
    delete variable;
    variable = next;
  }
  releaseNames(scope.names);
  releaseNames(scope.boundNames);
  scope.variables = scope.lastVariable = nullptr;
  scope.names = scope.boundNames = scope.lastFound = nullptr;
}

ProtocolRecord::~ProtocolRecord() {
  if (scope) ReleaseScope(*scope);
}

// Names are stored and compared as exactly six characters: "X" gets five blanks, and "ABCDEFGH"
// becomes "ABCDEF". Longer names that agree in their first six characters are therefore the same
// name.
std::string StoredName(std::string_view name) {
  std::string stored(name.substr(0, 6));
  stored.resize(6, ' ');
  return stored;
}

ProtocolName* FindName(ProtocolName* list, std::string_view name) {
  const std::string wanted = StoredName(name);
  for (ProtocolName* node = list; node != nullptr; node = node->next) {
    if (node->name == wanted) return node;
  }
  return nullptr;
}

ProtocolVariable* FindVariable(CompileScope& scope, std::string_view name) {
  const std::string wanted = StoredName(name);
  for (ProtocolVariable* v = scope.variables; v != nullptr; v = v->next) {
    if (v->name == wanted) return v;
  }
  return nullptr;
}

// Searches by the address of the cell, not by its indices; a cell that is not in this scope gives
// null.
const ProtocolVariable* VariableOfCell(const CompileScope& scope, const ArrayCell* cell) {
  for (const ProtocolVariable* v = scope.variables; v != nullptr; v = v->next) {
    for (const ArrayCell* c = v->cells; c != nullptr; c = c->next) {
      if (c == cell) return v;
    }
  }
  return nullptr;
}

// dims holds the highest index, not a count: a dimension of 3 accepts 0, 1, 2 and 3.
bool IndicesInBounds(const ProtocolVariable& variable, const CellIndices& indices) {
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (indices[i] < 0 || indices[i] > variable.dims[i]) return false;
  }
  return true;
}

std::string CellText(const ProtocolVariable* variable, const CellIndices& indices) {
  std::string text = variable != nullptr ? TrimName(variable->name) : std::string("?");
  text += '[';
  for (std::size_t i = 0; i < indices.size(); ++i) {
    if (i > 0) text += ',';
    text += std::to_string(indices[i]);
  }
  text += ']';
  return text;
}

ProtocolRecord* FindProtocol(ModelRoot& root, std::string_view name) {
  for (ProtocolRecord* p = root.protocols; p != nullptr; p = p->next) {
    if (SameName(p->name, name)) return p;
  }
  return nullptr;
}

// Looks a cell up and creates it on first use, so a lookup can change the scope. Null means an
// unknown variable, an index out of bounds, or an absent cell of a variable whose mark is not 0. A
// new cell is appended to the variable's list and is freed with the scope.
ArrayCell* FindCell(CompileScope& scope, std::string_view name, const CellIndices& indices) {
  ProtocolVariable* variable = FindVariable(scope, name);
  if (variable == nullptr || !IndicesInBounds(*variable, indices)) return nullptr;
  ArrayCell* last = nullptr;
  for (ArrayCell* cell = variable->cells; cell != nullptr; cell = cell->next) {
    if (cell->indices == indices) return cell;
    last = cell;
  }
  if (variable->mark != 0) return nullptr;
  auto* cell = new ArrayCell;
  cell->indices = indices;
  (last != nullptr ? last->next : variable->cells) = cell;
  return cell;
}

// The flag is what marks the value as valid; ResetProtocol takes it back.
void SetCell(ArrayCell& cell, long double value) {
  cell.value = value;
  cell.evaluated = true;
}

// Prepares the scope for another evaluation: the cells and their old values stay, but none counts
// as evaluated any more.
void ResetProtocol(CompileScope& scope) {
  scope.CompileError = false;
  for (ProtocolVariable* v = scope.variables; v != nullptr; v = v->next) {
    for (ArrayCell* cell = v->cells; cell != nullptr; cell = cell->next) cell->evaluated = false;
  }
}

}  // namespace velmo
