#pragma once
// The decimal form that number formatting starts from: a magnitude rounded
// to 15 significant digits (correctly, ties to even, from its exact binary
// value), held as one integer and a decimal exponent.

#include <cstdint>

namespace velmo {

inline constexpr int kDecimalFormDigits = 15;

// |value| = digits × 10^(exponent − 14): digits has exactly 15 decimal
// digits (10^14 ≤ digits < 10^15), or is 0 for the value 0.
struct DecimalForm {
  std::uint64_t digits = 0;
  int exponent = 0;
};

// The form of a finite, non-negative magnitude. Doubles (every real and
// every single is one) of moderate size take an exact integer path many
// times faster than the library's conversion.
DecimalForm Decimal15(long double magnitude);
DecimalForm Decimal15(double magnitude);

}  // namespace velmo
