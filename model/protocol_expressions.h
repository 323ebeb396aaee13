#pragma once
// The expressions of protocol formulas: sums, products, powers, numbers,
// constants, variables with index expressions, IF, MIN, MAX, the functions
// and the bindings $(...) and #(...), compiled into expression trees no
// deeper than the evaluator allows.

#include "model/protocol_syntax.h"

namespace velmo {

class ProtocolExpressions : protected ProtocolSyntax {
 protected:
  using ProtocolSyntax::ProtocolSyntax;

  // The expression at the reader's position, its depth in `depth`; null
  // after an error.
  Tree expression(int& depth);

 private:
  Tree node(std::uint8_t kind, int& depth, std::initializer_list<std::pair<Tree*, int>> operands);
  Tree binary(std::uint8_t kind, Tree a, int da, Tree b, int db, int& depth);
  Tree term(int& depth);
  Tree power(int& depth);
  Tree factor(int& depth);
  bool arguments(std::array<Tree, 4>& args, std::array<int, 4>& depths, std::size_t count);
  Tree functionCall(const std::string& name, int& depth);
  Tree binding(std::uint8_t kind, int& depth);
  Tree element(const std::string& name, int& depth);

  int nesting_ = 0;
};

}  // namespace velmo
