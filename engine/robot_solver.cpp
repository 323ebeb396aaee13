/*
 * Reduces the matrix to upper triangular form, applying each row operation to the right-hand side
 * too, then finds the unknowns from the last row upwards.
 */
#include "engine/robot_solver.h"

#include <utility>

namespace velmo {

bool SolveInertiaSystem(InertiaSystem& system) {
  const int n = system.n;
  if (n < 1 || n > kRobotWorkLinks) return false;
  auto& M = system.M;
  auto& F = system.F;
  for (int s = 0; s < n - 1; ++s) {
    if (M[s][s] == 0) {
      int j = s + 1;
      while (j < n && M[j][s] == 0) ++j;
      if (j == n) return false;
      // Columns left of s are not read again, so the exchange can start at s.
      for (int w = s; w < n; ++w) std::swap(M[s][w], M[j][w]);
      std::swap(F[s], F[j]);
    }
    for (int d = s + 1; d < n; ++d) {
      if (M[d][s] == 0) continue;
      const Real48 f = -M[d][s] / M[s][s];
      for (int w = s; w < n; ++w) M[d][w] = M[d][w] + f * M[s][w];
      F[d] = F[d] + f * F[s];
    }
  }
  if (M[n - 1][n - 1] == 0) return false;
  system.determinant = 1.0L;
  for (int s = 0; s < n; ++s) system.determinant *= M[s][s];
  auto& X = system.X;
  X[n - 1] = F[n - 1] / M[n - 1][n - 1];
  // Row s needs only the unknowns after it, which this downward order has already computed.
  for (int s = n - 2; s >= 0; --s) {
    long double sum = 0;
    for (int d = s + 1; d < n; ++d) sum += M[s][d] * X[d];
    X[s] = (F[s] - sum) / M[s][s];
  }
  return true;
}

}  // namespace velmo
