/*
 * Multiplies and divides in polar form, where arguments simply add or subtract and can grow past a
 * full turn, and adds in Cartesian form. Only addition has to recover the number of turns, which
 * it takes from the larger operand. FreqOverflow is set here but never cleared, so one failure
 * marks the whole evaluation.
 */
#include "freq/freq_complex.h"

#include <cmath>
#include <numbers>

namespace velmo {
namespace {

constexpr long double kPi = std::numbers::pi_v<long double>;
constexpr long double kOutOfRange = 1e15L;   // a part this large overflows
constexpr long double kAxisLimit = 1e-16L;   // a real part this small lies on the axis
constexpr long double kZeroDivisor = 1e-15L;

}  // namespace

long double ComplexArithmetic::angle(long double re, long double im) {
  // The angle is found in the first quadrant and then mirrored by the signs: for (-1, 1) it is
  // π/4, then 3π/4. On the axis the division is avoided.
  long double a = std::fabs(re) <= kAxisLimit ? kPi / 2 : std::atan(std::fabs(im) / std::fabs(re));
  if (re < 0) a = kPi - a;
  if (im < 0) a = -a;
  return a;
}

Complex ComplexArithmetic::make(long double re, long double im) {
  Complex z{};
  if (std::fabs(re) >= kOutOfRange || std::fabs(im) >= kOutOfRange) {
    FreqOverflow = true;
    return z;
  }
  z.re = re;
  z.im = im;
  z.mod = std::sqrt(re * re + im * im);
  z.arg = angle(re, im);
  return z;
}

Complex ComplexArithmetic::fromPolar(long double mod, long double arg) {
  Complex z{};
  z.mod = mod;
  z.arg = arg;
  z.re = z.mod * std::cos(static_cast<long double>(z.arg));
  z.im = z.mod * std::sin(static_cast<long double>(z.arg));
  return z;
}

Complex ComplexArithmetic::multiply(const Complex& a, const Complex& b) {
  return fromPolar(a.mod * b.mod, a.arg + b.arg);
}

Complex ComplexArithmetic::divide(const Complex& a, const Complex& b) {
  if (b.mod < kZeroDivisor) {
    FreqOverflow = true;
    return Complex{};
  }
  return fromPolar(a.mod / b.mod, a.arg - b.arg);
}

Complex ComplexArithmetic::add(const Complex& a, const Complex& b) {
  const Real48 re = a.re + b.re;
  const Real48 im = a.im + b.im;
  Complex sum = make(re, im);
  if (FreqOverflow) return sum;
  const Complex& larger = a.mod > b.mod ? a : b;
  const long double carg = larger.arg;
  const int sign = (carg > 0) - (carg < 0);
  // Counts half turns, not full ones. If the larger argument is 3.0 and the sum points to -3.1,
  // turns is 1; the opposite vector has the angle 0.04, and adding π gives 3.18, so the phase runs
  // on past π without a jump.
  const long double turns = sign * std::round(std::fabs(carg) / kPi);
  const bool odd = std::fmod(turns, 2.0L) != 0;
  const long double principal = odd ? angle(-re, -im) : static_cast<long double>(sum.arg);
  sum.arg = principal + turns * kPi;
  return sum;
}

}  // namespace velmo
