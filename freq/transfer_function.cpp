/*
 * Evaluates the denominator and then the numerator at s = jω and divides them, testing the shared
 * FreqOverflow flag after each stage so that a failed value goes no further.
 */
#include "freq/transfer_function.h"

namespace velmo {
namespace {

Complex evaluatePolynomial(ComplexArithmetic& arithmetic,
                           const std::array<Real48, kFreqCoefficients>& coefficients,
                           const Complex& s) {
  int degree = kFreqCoefficients - 1;
  while (degree > 0 && coefficients[degree].value() == 0) --degree;
  Complex q = arithmetic.make(coefficients[degree], 0);
  for (int i = degree - 1; i >= 0 && !arithmetic.FreqOverflow; --i) {
    // For 1 + 2s + 3s², q starts as 3, becomes 3s + 2, then (3s + 2)s + 1.
    q = arithmetic.multiply(q, s);
    q = arithmetic.add(q, arithmetic.make(coefficients[i], 0));
  }
  return q;
}

}  // namespace

Complex evaluateTransferFunction(ComplexArithmetic& arithmetic, const FreqSettings& settings,
                                 long double omega) {
  const Complex s = arithmetic.make(0, omega);
  // The flag is not cleared here, so the caller must do that between frequencies.
  if (arithmetic.FreqOverflow) return s;
  const Complex d = evaluatePolynomial(arithmetic, settings.Denominator, s);
  if (arithmetic.FreqOverflow) return d;
  const Complex n = evaluatePolynomial(arithmetic, settings.Numerator, s);
  if (arithmetic.FreqOverflow) return n;
  return arithmetic.divide(n, d);
}

}  // namespace velmo
