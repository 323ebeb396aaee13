#pragma once
// The step of every element kind, in one table indexed by the kind code:
// what the chain walk calls for an element, and whether a step of it may be
// evaluated a second time.

#include <string>

#include "engine/element_step.h"
#include "engine/random_source.h"
#include "model/model_context.h"

namespace velmo {

class FormulaElements;
class ProtocolElements;

// What a step may reach beyond its own element.
struct StepScope {
  ModelContext& model;
  RandomSource& random;
  ProtocolElements* protocols;  // none: GET, SET and ROBOT end the run
  FormulaElements& formulas;
};

// False when the element's failure ends the chain walk at once.
using KindStepFunction = bool (*)(StepScope& scope, ElementRecord& e, const ElementStep& in);

struct KindStep {
  KindStepFunction step;
  OwnStep own;  // the same step, for the repeatable kinds
  // The kind reads only its inputs, its parameters and the clock, writes
  // only its own state slots and fails only through the arithmetic flags:
  // from its saved state slots a step of it can be evaluated again with the
  // same result. Its arithmetic is all long double (the x87 unit, which also
  // flags a real's overflow); what it does in SSE registers (moving,
  // comparing and converting reals) cannot fault.
  bool repeatable;
  // For a kind with steps fitted to the element as compiled (a transfer
  // function of a given order): the one for `e`. None: `own` for every
  // element.
  OwnStep (*ownFor)(const ElementRecord& e) = nullptr;
};

// The step a repeatable stretch calls for `e`: the kind's fitted one, if it
// has any, or its `own`.
OwnStep OwnStepFor(const ElementRecord& e);

// The step of a kind; a code outside the table gets the step that ends the
// run with the invalid-kind message. FOR is run by the chain walk itself.
const KindStep& KindStepOf(Kind kind);

// The kind's first name as the kind table stores it (6 characters), or the
// code in digits when it is none of the table.
std::string KindName(Kind kind);

}  // namespace velmo
