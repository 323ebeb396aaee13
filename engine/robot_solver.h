#pragma once
// The linear system of a manipulator's accelerations, A(q) · q'' = B, solved
// by Gaussian elimination in the model's real precision.

#include <array>

#include "model/core/real48.h"

namespace velmo {

// The work arrays hold up to 24 links (the compiler admits fewer).
inline constexpr int kRobotWorkLinks = 24;

struct InertiaSystem {
  int n = 0;
  std::array<std::array<Real48, kRobotWorkLinks>, kRobotWorkLinks> M{};  // [row][column]
  std::array<Real48, kRobotWorkLinks> F{};  // right-hand side (the forces)
  std::array<Real48, kRobotWorkLinks> X{};  // the solution (the accelerations)
  // Product of the diagonal after elimination. Nothing uses it; it is kept
  // in extended range so that a large but regular matrix cannot overflow a
  // real and end the run with a fault in an unused number.
  long double determinant = 0;
};

// Elimination without scaling, modifying M and F in place: rows are
// exchanged only for an exactly zero pivot, taking the first row below with
// a non-zero entry in that column. False when the matrix is singular (such
// a column has no non-zero entry below the pivot, or the last pivot is 0);
// X is then left as it was.
bool SolveInertiaSystem(InertiaSystem& system);

}  // namespace velmo
