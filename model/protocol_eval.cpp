// Lazy evaluation of protocol cells, and the pass after loading that binds
// references with constant indices to their cells.
#include <cmath>
#include <vector>

#include "model/evaluator.h"
#include "model/protocol.h"
#include "model/protocol_nodes.h"

namespace velmo {

namespace {

using namespace protocol_node;

// Rounded index values; false when one cannot be an index at all.
bool roundIndex(long double value, std::int16_t& index) {
  // The range test has to come before the cast, because converting NaN or a number beyond int16 is
  // undefined. It looks at the unrounded value, so 32767.2 is refused. In the default rounding
  // mode halves go to the even neighbour: 2.5 gives index 2 and 3.5 gives 4.
  if (!std::isfinite(value) || std::fabs(value) > 32767.0L) return false;
  index = static_cast<std::int16_t>(std::nearbyint(value));
  return true;
}

// Evaluates one request. failed_, depth_ and active_ cover the whole descent, through cell() into
// tree() and compute() and from there into further cells, so limits and recursion are judged
// across formulas. After the first failure tree() returns 0 at once and the descent unwinds.
class CellEvaluator {
 public:
  CellEvaluator(CompileScope& scope, CellProblem* problem) : s_(scope), problem_(problem) {}

  long double cell(ArrayCell* cell) {
    if (cell == nullptr) return fault(CellFault::kOther, nullptr, {});
    if (cell->evaluated) return cell->value;
    if (cell->expression == nullptr) {
      fault(CellFault::kNoFormula, VariableOfCell(s_, cell), cell->indices);
      return cell->value;
    }
    if (!enter(cell)) return cell->value;
    const long double value = tree(cell->expression);
    leave();
    cell->value = value;
    // A failed formula leaves 0 in the cell but the flag stays clear, so a later read computes it
    // again instead of taking that 0 as the result.
    if (!failed_) cell->evaluated = true;
    return cell->value;
  }

  bool failed() const { return failed_; }

 private:
  long double fault(CellFault kind, const ProtocolVariable* variable, const CellIndices& indices) {
    s_.CompileError = true;
    // Keeps the first reason only: it is the original cause, and faults met while unwinding would
    // hide it.
    if (!failed_ && problem_ != nullptr) *problem_ = CellProblem{kind, variable, indices};
    failed_ = true;
    return 0;
  }

  // A cell already being computed further up is defined through itself.
  bool enter(const ArrayCell* cell) {
    for (const ArrayCell* active : active_) {
      if (active == cell) {
        fault(CellFault::kRecursive, VariableOfCell(s_, cell), cell->indices);
        return false;
      }
    }
    // 3000 / 4 lets 750 cells be open at once. A chain of plain references adds one tree level per
    // cell, so this limit stops it long before depth_ gets to 3000.
    if (active_.size() >= static_cast<std::size_t>(kMaxEvaluationDepth) / 4) {
      fault(CellFault::kTooDeep, VariableOfCell(s_, cell), cell->indices);
      return false;
    }
    active_.push_back(cell);
    return true;
  }
  void leave() { active_.pop_back(); }

  long double tree(const ExprNode* node) {
    if (failed_) return 0;
    if (node == nullptr) return fault(CellFault::kOther, nullptr, {});
    // Counts the open nodes of every formula on the path, not of the current one alone. The count
    // is taken back before the fault so that it stays balanced.
    if (++depth_ > kMaxEvaluationDepth) {
      --depth_;
      return fault(CellFault::kTooDeep, nullptr, {});
    }
    const long double value = compute(*node);
    --depth_;
    return failed_ ? 0 : value;
  }

  long double compute(const ExprNode& node) {
    const auto& o = node.operands;
    switch (node.kind) {
      case kNumber:
        return node.number;
      case kAdd:
        return tree(o[0]) + tree(o[1]);
      case kSubtract:
        return tree(o[0]) - tree(o[1]);
      case kMultiply:
        return tree(o[0]) * tree(o[1]);
      case kDivide: {
        const long double a = tree(o[0]);
        return a / tree(o[1]);  // a zero divisor is an arithmetic fault of the run
      }
      case kPower: {
        const long double a = tree(o[0]);
        const long double b = tree(o[1]);
        long double result = 0;
        if (!failed_ && !Power(a, b, result)) return fault(CellFault::kOther, nullptr, {});
        return result;
      }
      case kElement:
        return element(node);
      case kBound:
        return cell(node.cell);
      case kIf: {
        // A three-way choice on the sign of the first argument: IF(x,a,b,c) gives a for x = -2, b
        // for x = 5E-8 and c for x = 3. Only the chosen branch is evaluated, so a fault in the
        // others does not count.
        const long double a = tree(o[0]);
        if (std::fabs(a) < 1E-7L) return tree(o[2]);
        return a < 0 ? tree(o[1]) : tree(o[3]);
      }
      case kFunction:
        return function(node.function, tree(o[0]));
      case kMin: {
        const long double a = tree(o[0]);
        const long double b = tree(o[1]);
        return b <= a ? b : a;
      }
      case kMax: {
        const long double a = tree(o[0]);
        const long double b = tree(o[1]);
        return b >= a ? b : a;
      }
      default:  // bound names, $( ) #( ) and @ have no value
        return fault(CellFault::kOther, nullptr, {});
    }
  }

  long double function(std::uint8_t code, long double x) {
    if (failed_) return 0;
    switch (code) {
      case kMinus:
        // Returns plain zero for zero, as -x would give negative zero.
        return x == 0 ? 0.0L : -x;
      case kLn:
        return std::log(x);
      case kLg:
        return std::log(x) / std::log(10.0L);
      case kExp:
        return std::exp(x);
      case kSin:
        return std::sin(x);
      case kCos:
        return std::cos(x);
      case kTg:
        return std::sin(x) / std::cos(x);
      default:  // TR and T are accepted by the language but have no value
        return fault(CellFault::kOther, nullptr, {});
    }
  }

  // An element with computed indices: the cell's formula is evaluated, not
  // its stored value.
  long double element(const ExprNode& node) {
    CellIndices indices{};
    for (std::size_t k = 0; k < indices.size(); ++k) {
      if (node.operands[k] == nullptr) continue;
      const long double value = tree(node.operands[k]);
      if (failed_) return 0;
      if (!roundIndex(value, indices[k])) {
        return fault(CellFault::kOutOfBounds, node.variable, indices);
      }
    }
    if (node.variable == nullptr) return fault(CellFault::kOther, nullptr, indices);
    if (!IndicesInBounds(*node.variable, indices)) {
      return fault(CellFault::kOutOfBounds, node.variable, indices);
    }
    ArrayCell* found = nullptr;
    for (ArrayCell* c = node.variable->cells; c != nullptr && found == nullptr; c = c->next) {
      if (c->indices == indices) found = c;
    }
    if (found == nullptr || found->expression == nullptr) {
      return fault(CellFault::kNoFormula, node.variable, indices);
    }
    if (!enter(found)) return 0;
    // enter() is still needed here so that a cell reaching itself through computed indices is
    // caught. The result is not stored, so the next read computes it again.
    const long double value = tree(found->expression);
    leave();
    return value;
  }

  CompileScope& s_;
  CellProblem* problem_;
  bool failed_ = false;
  int depth_ = 0;
  std::vector<const ArrayCell*> active_;
};

// Binds constant references below `node`.
class ReferenceBinder {
 public:
  ReferenceBinder(CompileScope& scope, CellProblem* problem) : s_(scope), problem_(problem) {}

  void bind(ExprNode* node) {
    if (node == nullptr) return;
    switch (node->kind) {
      case 1: case 2: case 3: case 4: case 5: case 10: case 12: case 15: case 16:
        for (ExprNode* operand : node->operands) bind(operand);
        return;
      case kElement:
        bindElement(*node);
        return;
      case 6: case 7: case 13: case 14:
        // Sets the error without a reason: `problem` may still say kNone when CompileError is set.
        s_.CompileError = true;
        return;
      default:
        return;
    }
  }

 private:
  void report(CellFault kind, const ProtocolVariable* variable, const CellIndices& indices) {
    s_.CompileError = true;
    // The caller's own record decides what is first, so it must arrive with fault kNone or nothing
    // is written to it.
    if (problem_ != nullptr && problem_->fault == CellFault::kNone) {
      *problem_ = CellProblem{kind, variable, indices};
    }
  }

  void bindElement(ExprNode& node) {
    CellIndices indices{};
    for (std::size_t k = 0; k < indices.size(); ++k) {
      const ExprNode* index = node.operands[k];
      if (index == nullptr) continue;
      // References inside an index are left unbound too: in A[B[1]] neither is bound, and
      // element() resolves both during evaluation.
      if (index->kind != kNumber) return;  // computed indices stay as they are
      if (!roundIndex(index->number, indices[k])) {
        report(CellFault::kOutOfBounds, node.variable, indices);
        return;
      }
    }
    ProtocolVariable& variable = *node.variable;
    if (!IndicesInBounds(variable, indices)) {
      report(CellFault::kOutOfBounds, &variable, indices);
      return;
    }
    ArrayCell* cell = FindCell(s_, variable.name, indices);
    if (cell == nullptr) {
      report(CellFault::kNoFormula, &variable, indices);
      return;
    }
    // The cell replaces the index trees. Clearing each slot keeps ReleaseTree from releasing them
    // a second time with the node.
    for (ExprNode*& operand : node.operands) {
      ReleaseTree(operand);
      operand = nullptr;
    }
    node.kind = kBound;
    node.cell = cell;
  }

  CompileScope& s_;
  CellProblem* problem_;
};

}  // namespace

long double CellValue(CompileScope& scope, ArrayCell* cell, CellProblem* problem) {
  return CellEvaluator(scope, problem).cell(cell);
}

void CheckProtocol(CompileScope& scope, CellProblem* problem) {
  ReferenceBinder binder(scope, problem);
  for (ProtocolVariable* v = scope.variables; v != nullptr; v = v->next) {
    // Binding can add empty cells to a variable that nothing assigns; if the loop meets one,
    // bind() returns on its null expression.
    for (ArrayCell* cell = v->cells; cell != nullptr; cell = cell->next) binder.bind(cell->expression);
  }
}

}  // namespace velmo
