#pragma once
// A formula text prepared once for the steps of a run: the same arithmetic
// the evaluator performs on the text, in the same order and precision, with
// the element names already looked up. Only the plain part of the language
// is prepared (numbers, names, + - * / ^, parentheses and the common
// functions); a text with anything else, or a step whose arithmetic the
// evaluator would refuse, is left to the evaluator itself, so values,
// error positions and messages are exactly those of interpreting the text.

#include <optional>
#include <string_view>
#include <vector>

#include "model/model_context.h"

namespace velmo {

class FormulaProgram {
 public:
  // The prepared form of `text` for names allowed below `levelLimit`, or
  // none when the text is outside the prepared part of the language or
  // names an element that is not there or not allowed. Has no effect on the
  // model's message or status.
  static std::optional<FormulaProgram> prepare(ModelContext& model, std::string_view text,
                                               int levelLimit);

  // The value; false when the evaluator would fail on this step (the
  // caller then lets the evaluator report it).
  bool run(long double& value) const;

 private:
  enum class Op : unsigned char {
    Number,
    Signal,
    Negate,
    Add,
    Multiply,
    Divide,
    Power,
    Abs,
    Atg,
    Sin,
    Cos,
    Sqrt,
    Exp,
    Ln
  };
  struct Instruction {
    Op op;
    long double number = 0;
    const Real48* signal = nullptr;
  };
  friend class FormulaParser;

  std::vector<Instruction> code_;
  int depth_ = 0;  // stack needed
};

}  // namespace velmo
