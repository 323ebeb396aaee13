/*
 * Converts between long double, the double that holds a 48-bit real, and its six stored bytes. The
 * round here works on the bits of the extended value and takes what roundQuickly in the header
 * declines; fits calls it directly and reads the overflow flag. toBytes and fromBytes only move
 * bit fields between the two layouts, with no rounding, because a held value already has at most
 * 40 significant bits.
 */
#include "model/core/real48.h"

#include <cfenv>
#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <ostream>

namespace velmo {

static_assert(std::numeric_limits<long double>::digits == 64,
              "extended precision (64-bit mantissa) is required");

namespace {

constexpr int kFractionBits = 39;          // stored fraction bits
constexpr int kMinExponent = -128;         // 2^-128: exponent byte 1
constexpr int kMaxExponent = 126;          // exponent byte 255

double overflowValue(bool negative, bool* overflow) {
  if (overflow) {
    *overflow = true;
  } else {
    std::feraiseexcept(FE_OVERFLOW);
  }
  return negative ? -Real48::kMax : Real48::kMax;
}

}  // namespace

double Real48::round(long double value, bool* overflow) {
  if (overflow) *overflow = false;
  // Negative zero also ends here, so a rounded zero carries no sign bit.
  if (value == 0.0L) return 0.0;
  if (std::isnan(value)) return std::numeric_limits<double>::quiet_NaN();
  const bool negative = std::signbit(value);
  if (std::isinf(value)) return overflowValue(negative, overflow);

  // x87 extended layout: 64-bit mantissa with explicit leading bit, then
  // sign and a 15-bit exponent with bias 16383.
  unsigned char raw[sizeof(long double)];
  std::memcpy(raw, &value, sizeof raw);
  std::uint64_t mantissa;
  std::uint16_t signExponent;
  std::memcpy(&mantissa, raw, 8);
  std::memcpy(&signExponent, raw + 8, 2);
  int exponent = (signExponent & 0x7fff) - 16383;
  if ((signExponent & 0x7fff) == 0) {
    return 0.0;  // extended denormals are far below the smallest real
  }

  // Keep 40 significant bits (the leading one and the 39 stored ones).
  constexpr int kDropped = 64 - (kFractionBits + 1);
  const std::uint64_t half = std::uint64_t{1} << (kDropped - 1);
  const std::uint64_t low = mantissa & ((std::uint64_t{1} << kDropped) - 1);
  std::uint64_t kept = mantissa >> kDropped;
  // On an exact half the lowest kept bit decides: kept 5 becomes 6, while kept 4 stays 4.
  if (low > half || (low == half && (kept & 1))) ++kept;
  // Rounding up forty one bits gives 2^40, one bit too wide. Halving it loses nothing, as its low
  // bits are zero, and the exponent makes up for it.
  if (kept == (std::uint64_t{1} << (kFractionBits + 1))) {
    kept >>= 1;
    ++exponent;
  }
  // The range is tested after the carry, since rounding can move a value across either end: one
  // just under 2^-128 may become the smallest real, and one just under 2^127 may overflow.
  if (exponent < kMinExponent) return 0.0;
  if (exponent > kMaxExponent) return overflowValue(negative, overflow);

  const std::uint64_t fraction = kept & ((std::uint64_t{1} << kFractionBits) - 1);
  const std::uint64_t bits = (std::uint64_t{negative} << 63) |
                             (std::uint64_t(exponent + 1023) << 52) |
                             (fraction << (52 - kFractionBits));
  double result;
  std::memcpy(&result, &bits, sizeof result);
  return result;
}

bool Real48::fits(long double value) {
  bool overflow = false;
  round(value, &overflow);
  return !overflow && !std::isnan(value);
}

Real48::Bytes Real48::toBytes() const {
  Bytes out{};
  if (value_ == 0.0 || std::isnan(value_)) return out;
  std::uint64_t bits;
  std::memcpy(&bits, &value_, sizeof bits);
  const int exponent = int((bits >> 52) & 0x7ff) - 1023;
  // The 13 bits shifted out are zero in every held real, so nothing is lost.
  const std::uint64_t fraction = (bits & ((std::uint64_t{1} << 52) - 1)) >> (52 - kFractionBits);
  const std::uint64_t sign = bits >> 63;
  // For 1.0 the exponent is 0 and this byte 129, with five zero bytes after it; for -1.0 the last
  // byte is 0x80, the sign sitting just above the fraction.
  out[0] = std::uint8_t(exponent + 129);
  const std::uint64_t packed = fraction | (sign << kFractionBits);
  for (int i = 0; i < 5; ++i) out[1 + i] = std::uint8_t(packed >> (8 * i));
  return out;
}

Real48 Real48::fromBytes(const std::uint8_t* bytes) {
  Real48 r;
  if (bytes[0] == 0) return r;
  std::uint64_t packed = 0;
  for (int i = 0; i < 5; ++i) packed |= std::uint64_t{bytes[1 + i]} << (8 * i);
  const bool negative = (packed >> kFractionBits) & 1;
  const std::uint64_t fraction = packed & ((std::uint64_t{1} << kFractionBits) - 1);
  // Exponent bytes 1 to 255 give 2^-128 to 2^126, well inside a double's normal range, so the bits
  // can be stored directly without going through round.
  const std::uint64_t bits = (std::uint64_t{negative} << 63) |
                             (std::uint64_t(int(bytes[0]) - 129 + 1023) << 52) |
                             (fraction << (52 - kFractionBits));
  std::memcpy(&r.value_, &bits, sizeof bits);
  return r;
}

Real48 Real48::fromBytes(const Bytes& bytes) { return fromBytes(bytes.data()); }

std::ostream& operator<<(std::ostream& os, Real48 r) {
  const auto flags = os.flags();
  os << std::setprecision(13) << r.value() << " [";
  const auto bytes = r.toBytes();
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    // The width lasts for one output only, so it is set again for each byte; the cast to int
    // prints a number instead of a character.
    os << (i ? " " : "") << std::hex << std::setw(2) << std::setfill('0') << int(bytes[i]);
  }
  os << "]";
  os.flags(flags);
  return os;
}

}  // namespace velmo
