#pragma once
// Complex numbers kept in Cartesian and polar form at once. The argument is
// not reduced to one turn: sums take their branch from the larger operand, so
// a product of many factors keeps a phase that runs past ±180°.

#include "model/core/real48.h"

namespace velmo {

struct Complex {
  Real48 re, im;
  Real48 mod;  // modulus
  Real48 arg;  // argument in radians, any number of turns
};

// The operations of one evaluation. A result out of range sets FreqOverflow
// instead; the caller clears it before the next frequency.
class ComplexArithmetic {
 public:
  bool FreqOverflow = false;

  Complex make(long double re, long double im);
  Complex multiply(const Complex& a, const Complex& b);
  Complex divide(const Complex& a, const Complex& b);
  // The sum's argument lies within half a turn of the nearest multiple of π
  // to the argument of the operand with the larger modulus.
  Complex add(const Complex& a, const Complex& b);

  // The principal angle of (re, im), in (−π, π].
  static long double angle(long double re, long double im);

 private:
  static Complex fromPolar(long double mod, long double arg);
};

}  // namespace velmo
