/*
 * Advances a manipulator by one time step. It gathers coordinates and velocities, stores them in
 * the protocol so that the formulas for forces and inertia can use them, solves for the
 * accelerations, integrates, and writes the results back for the next step to read. A failure
 * before integration leaves the cells at the values the step began with.
 */
#include "engine/robot_arm.h"

#include "engine/protocol_elements.h"
#include "engine/robot_solver.h"
#include "model/model_messages.h"
#include "model/protocol.h"
#include "model/protocol_messages.h"

namespace velmo {

namespace {

// The element's cells in the order the compiler stores them.
struct RobotCells {
  // For two links the order is B in cells 0-1, accelerations in 2-3, velocities in 4-5,
  // coordinates in 6-7, and A row by row in 8-11.
  explicit RobotCells(ElementRecord& e, int n) : cells(e.cells.data()), n_(n) {}
  ArrayCell& B(int k) const { return *cells[k]; }
  ArrayCell& acceleration(int k) const { return *cells[n_ + k]; }
  ArrayCell& velocity(int k) const { return *cells[2 * n_ + k]; }
  ArrayCell& coordinate(int k) const { return *cells[3 * n_ + k]; }
  ArrayCell& A(int row, int column) const { return *cells[4 * n_ + row * n_ + column]; }
  ArrayCell* const* cells;

 private:
  int n_;
};

}  // namespace

void stepRobot(ModelContext& model, ElementRecord& e, const ElementStep& in) {
  const int n = RobotLinkCount(e);
  if (n < 1 || n > kRobotWorkLinks || e.protocol == nullptr || !e.protocol->scope) return;
  ProtocolRecord& protocol = *e.protocol;
  CompileScope& scope = *protocol.scope;
  const RobotCells cells(e, n);
  const Real48* numbers = e.params() + RobotNumbersOffset(e);

  std::array<Real48, kRobotWorkLinks> Q{};
  std::array<Real48, kRobotWorkLinks> V{};
  const int level = model.root->CurrentLevel;
  const long double from = level >= 0 && level <= kMaxLoopLevels ? static_cast<long double>(model.LoopFrom[level]) : 0.0L;
  // Half a step of tolerance makes the test immune to rounding: from 0 with h = 0.01, times below
  // 0.005 count as the first step.
  const bool firstStep = in.t < from + in.h / 2;
  for (int k = 0; k < n; ++k) {
    if (firstStep) {
      Q[k] = numbers[k];
      V[k] = numbers[n + k];
    } else {
      // Nothing assigns q and q' in a protocol: reading them gives the
      // values the last step wrote, and the error flag that reading a cell
      // without formula sets is cleared below.
      V[k] = CellValue(scope, &cells.velocity(k));
      Q[k] = CellValue(scope, &cells.coordinate(k));
    }
  }
  // Has to come before B and A are read, since their formulas may depend on q and q'.
  for (int k = 0; k < n; ++k) {
    SetCell(cells.coordinate(k), Q[k]);
    SetCell(cells.velocity(k), V[k]);
  }

  InertiaSystem system;
  system.n = n;
  for (int k = 0; k < n; ++k) {
    scope.CompileError = false;
    long double value = 0;
    if (!ReadProtocolCell(model, protocol, &cells.B(k), value)) return;
    system.F[k] = value;
    for (int i = 0; i < n; ++i) {
      if (!ReadProtocolCell(model, protocol, &cells.A(k, i), value)) return;
      system.M[k][i] = value;
    }
  }
  if (!SolveInertiaSystem(system)) {
    model.setMessage(ru(msg::protocol::kSingularInertia));
    model.setModelStatus(kModelFailed);
    return;
  }
  for (int k = 0; k < n; ++k) {
    // The velocity goes first and the coordinate uses the new one: with q = 0, q' = 1, q'' = 2 and
    // h = 0.5, q' becomes 2 and q becomes 1.
    V[k] = V[k] + system.X[k] * in.h;
    Q[k] = Q[k] + V[k] * in.h;
  }
  for (int k = 0; k < n; ++k) {
    SetCell(cells.acceleration(k), system.X[k]);
    SetCell(cells.velocity(k), V[k]);
    SetCell(cells.coordinate(k), Q[k]);
  }
}

}  // namespace velmo
