#pragma once
// The model's number: a 48-bit real (6 bytes: exponent byte with bias 129,
// 39-bit fraction with an implicit leading 1, sign in the top bit of the last
// byte). Held as a double whose value is always exactly such a real.
// Arithmetic is done in long double; every store rounds to the nearest
// 48-bit real, ties to even. A value beyond the largest real raises
// FE_OVERFLOW (the engine tests the floating-point flags after each element)
// and is stored as the largest real of that sign; a value below the smallest
// normal real becomes 0.

#include <array>
#include <bit>
#include <cstdint>
#include <iosfwd>

namespace velmo {

class Real48 {
 public:
  using Bytes = std::array<std::uint8_t, 6>;

  constexpr Real48() = default;
  Real48(long double value) : value_(round(value)) {}  // NOLINT: implicit by design

  // Largest and smallest positive 48-bit reals.
  static constexpr double kMax = 0x1.fffffffffep126;  // (2 - 2^-39) * 2^126
  static constexpr double kMinPositive = 0x1p-128;

  // Rounds to the nearest 48-bit real, raising FE_OVERFLOW when the value
  // is out of range.
  static double round(long double value) {
    double rounded;
    return roundQuickly(value, rounded) ? rounded : round(value, nullptr);
  }
  // The same, setting *overflow (when given) instead of raising FE_OVERFLOW.
  static double round(long double value, bool* overflow);
  // The rounding of every store for the values that need no special case: a
  // normal real whose exponent stays clear of the ends of the range. False
  // (and `rounded` untouched) for the others, which round() takes the long
  // way. The value goes through a double first; that rounding can only
  // change the result when it lands exactly halfway between two reals,
  // which is then checked.
  static bool roundQuickly(long double value, double& rounded) {
    const double near = static_cast<double>(value);
    std::uint64_t bits = std::bit_cast<std::uint64_t>(near);
    const std::uint64_t exponent = (bits >> 52) & 0x7ff;
    const std::uint64_t dropped = bits & kDroppedMask;
    if (exponent - kLowestQuickExponent > kQuickExponentSpan) return false;
    if (dropped == kHalfDropped && static_cast<long double>(near) != value) return false;
    // Ties to even: the kept bit decides whether exactly half carries.
    bits += kHalfDropped - 1 + ((bits >> kDroppedBits) & 1);
    rounded = std::bit_cast<double>(bits & ~kDroppedMask);
    return true;
  }
  // True when the value rounds to a finite 48-bit real.
  static bool fits(long double value);
  // A whole number: below 2^40 in magnitude it is a real as it stands and
  // needs no rounding.
  static Real48 whole(long long n) {
    constexpr long long kExactBelow = 1LL << 40;
    if (n > -kExactBelow && n < kExactBelow) {
      Real48 r;
      r.value_ = static_cast<double>(n);
      return r;
    }
    return Real48(static_cast<long double>(n));
  }

  double value() const { return value_; }
  operator long double() const { return value_; }  // NOLINT: arithmetic in long double

  Real48& operator=(long double value) {
    value_ = round(value);
    return *this;
  }
  Real48& operator+=(long double v) { return *this = (long double)value_ + v; }
  Real48& operator-=(long double v) { return *this = (long double)value_ - v; }
  Real48& operator*=(long double v) { return *this = (long double)value_ * v; }
  Real48& operator/=(long double v) { return *this = (long double)value_ / v; }

  Bytes toBytes() const;
  // Any 6 bytes decode to a real: exponent byte 0 means 0.
  static Real48 fromBytes(const Bytes& bytes);
  static Real48 fromBytes(const std::uint8_t* bytes);

 private:
  // A double keeps 52 fraction bits, a real 39.
  static constexpr int kDroppedBits = 52 - 39;
  static constexpr std::uint64_t kDroppedMask = (std::uint64_t{1} << kDroppedBits) - 1;
  static constexpr std::uint64_t kHalfDropped = std::uint64_t{1} << (kDroppedBits - 1);
  // Biased double exponents of 2^-128 .. 2^125: a carry out of the fraction
  // cannot leave the range of reals.
  static constexpr std::uint64_t kLowestQuickExponent = 1023 - 128;
  static constexpr std::uint64_t kQuickExponentSpan = 125 + 128;

  double value_ = 0.0;
};

std::ostream& operator<<(std::ostream& os, Real48 r);

}  // namespace velmo
