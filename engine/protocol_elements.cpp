/*
 * Runs the elements that touch protocol cells. GET asks the protocol to compute a cell, SET stores
 * the element's input in one, and ROBOT is passed on to the robot arm step, which reads its own
 * cells through ReadProtocolCell as well. A failed read is reported through the model's message
 * and status.
 */
#include "engine/protocol_elements.h"

#include "engine/robot_arm.h"
#include "model/evaluator.h"
#include "model/model_context.h"
#include "model/model_messages.h"
#include "model/protocol.h"
#include "model/protocol_messages.h"

namespace velmo {

namespace {

namespace pm = msg::protocol;

std::string cellMessage(const char* what, const CellProblem& problem,
                        const ProtocolRecord& protocol) {
  return ru(pm::kEnginePrefix) + ru(what) + CellText(problem.variable, problem.indices) +
         ru(pm::kInFormulas) + TrimName(protocol.name);
}

std::string problemMessage(const CellProblem& problem, const ProtocolRecord& protocol) {
  switch (problem.fault) {
    case CellFault::kNoFormula:
      return cellMessage(pm::kNotGiven, problem, protocol);
    case CellFault::kRecursive:
      return cellMessage(pm::kRecursive, problem, protocol);
    case CellFault::kOutOfBounds:
      return cellMessage(pm::kOutOfBoundsAt, problem, protocol);
    case CellFault::kTooDeep:
      return cellMessage(pm::kTooDeepAt, problem, protocol);
    // Any other fault is reported as an arithmetic one, without naming a cell.
    default:
      return ru(pm::kArithmetic);
  }
}

}  // namespace

// The value is assigned even on failure, so callers must test the result before using it.
bool ReadProtocolCell(ModelContext& model, ProtocolRecord& protocol, ArrayCell* cell,
                      long double& value) {
  CellProblem problem;
  value = CellValue(*protocol.scope, cell, &problem);
  if (problem.fault == CellFault::kNone) return true;
  // Every failure ends the run: a value the protocol could not compute is
  // never passed on as if it were right.
  model.setMessage(problemMessage(problem, protocol));
  model.setModelStatus(kModelFailed);
  return false;
}

void ProtocolElementRunner::step(ModelContext& model, ElementRecord& e, const ElementStep& in) {
  switch (e.kind) {
    case Kind::Get: {
      // A GET without a protocol or cells does nothing and leaves its state as it is.
      if (e.protocol == nullptr || e.cells.empty()) return;
      long double value = 0;
      // The state is written only on success; after a failure it keeps the value of the previous
      // step.
      if (ReadProtocolCell(model, *e.protocol, e.cells[0], value)) e.state()[0] = value;
      return;
    }
    case Kind::Set:
      if (!e.cells.empty() && e.cells[0] != nullptr) SetCell(*e.cells[0], in.x);
      return;
    case Kind::Robot:
      stepRobot(model, e, in);
      return;
    default:
      return;
  }
}

}  // namespace velmo
