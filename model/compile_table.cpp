// TABLE: the approximation mode, then x, y pairs; the spline mode appends
// the coefficients of the cubic spline computed here once.

#include <cmath>

#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

bool StatementCompiler::finishTable(int& count) {
  if (count < 5) {
    fail(msg::kTableTooShort);
    return false;
  }
  const long double mode = params_[0];
  if (mode < 0 || mode > 2) {
    fail(msg::kTableMode);
    return false;
  }
  params_[0] = std::round(mode);
  if (params_[0] != 2) return true;

  // With 9 parameters there are 4 points and 3 intervals. The pairs end at slot 8, a takes 9 to
  // 12, b takes 13 to 16, and count becomes 17.
  const int points = (count - 1) / 2;  // M
  const int n = points - 1;            // N
  if (4 * points + 1 > kParameterArea) {
    fail(msg::kTooManyParameters);
    return false;
  }
  auto x = [&](int i) -> long double { return params_[static_cast<std::size_t>(1 + 2 * i)]; };
  auto y = [&](int i) -> long double { return params_[static_cast<std::size_t>(2 + 2 * i)]; };
  auto a = [&](int i) -> Real48& { return params_[static_cast<std::size_t>(2 * points + 1 + i)]; };
  auto b = [&](int i) -> Real48& { return params_[static_cast<std::size_t>(3 * points + 1 + i)]; };
  for (int i = 0; i < points; ++i) {
    a(i) = 0;
    b(i) = 0;
  }
  // Interval widths are held in single precision.
  auto width = [&](int i) { return static_cast<float>(x(i) - x(i - 1)); };
  for (int i = 1; i <= n; ++i) {
    if (width(i) == 0) {  // equal arguments would divide by zero
      fail(msg::kEqualTableArguments);
      return false;
    }
  }
  // Forward sweep of the tridiagonal system for the quadratic coefficients. Until the back
  // substitution, a and b hold its intermediate values; a(1) and b(1) must be 0 to start it.
  for (int i = 2; i <= n; ++i) {
    const float h1 = width(i);
    const float h0 = width(i - 1);
    const long double d = 2.0L * (static_cast<long double>(h1) + h0) - b(i - 1) * h0;
    if (d == 0) {
      fail(msg::kEqualTableArguments);
      return false;
    }
    b(i) = h1 / d;
    a(i) = (3 * ((y(i) - y(i - 1)) / h1 - (y(i - 1) - y(i - 2)) / h0) - a(i - 1) * h0) / d;
  }
  b(n) = static_cast<long double>(a(n));
  // Needs the swept a, so a is overwritten only afterwards.
  for (int i = n - 1; i >= 2; --i) b(i) = a(i) - b(i) * b(i + 1);
  for (int i = 1; i <= n; ++i) {
    const float h = width(i);
    // Beyond the last interval the coefficient counts as 0. With two points b(1) is 0 too, and
    // a(1) is the plain slope.
    const long double next = i + 1 <= n ? static_cast<long double>(b(i + 1)) : 0.0L;
    a(i) = (y(i) - y(i - 1)) / h - (2 * b(i) + next) * h / 3;
  }
  count = 4 * points + 1;
  return true;
}

}  // namespace velmo
