#include "model/core/decimal_form.h"

#include <array>
#include <bit>
#include <charconv>
#include <cstdio>

namespace velmo {
namespace {

using Wide = unsigned __int128;

constexpr std::uint64_t kLowest = 100000000000000;  // 10^14
constexpr std::uint64_t kBeyond = 10 * kLowest;      // 10^15

// 5^s for the scales the exact path uses; 5^55 still fits 128 bits.
constexpr int kMaxScale = 55;
constexpr std::array<Wide, kMaxScale + 1> kPowersOfFive = [] {
  std::array<Wide, kMaxScale + 1> powers{};
  Wide p = 1;
  for (auto& power : powers) {
    power = p;
    p *= 5;
  }
  return powers;
}();

int bitWidth(Wide x) {
  const auto high = static_cast<std::uint64_t>(x >> 64);
  return high != 0 ? 64 + std::bit_width(high) : std::bit_width(static_cast<std::uint64_t>(x));
}

// The exact path for doubles (every real and every single is one) of
// moderate magnitude: value = m × 2^q, and value × 10^scale as a 128-bit
// integer, the bits shifted out of it kept for the rounding. False when
// the value lies beyond what 128 bits hold.
bool exactForm(double value, DecimalForm& form) {
  const auto bits = std::bit_cast<std::uint64_t>(value);
  const int biased = static_cast<int>((bits >> 52) & 0x7ff);
  if (biased == 0 || biased == 0x7ff) return false;
  std::uint64_t m = (bits & ((std::uint64_t{1} << 52) - 1)) | (std::uint64_t{1} << 52);
  int q = biased - 1075;
  const int zeros = std::countr_zero(m);
  m >>= zeros;
  q += zeros;
  // floor(log10 value) is this estimate or the one above it (or, near the
  // ends of the range, where the estimate is less exact, the one below),
  // so the value times 10^(15 - estimate) has 16 or 17 integer digits.
  const int estimate = ((std::bit_width(m) - 1 + q) * 78913) >> 18;
  const int scale = kDecimalFormDigits - estimate;
  if (scale < 0 || scale > kMaxScale) return false;
  const Wide power = kPowersOfFive[static_cast<std::size_t>(scale)];
  if (std::bit_width(m) + bitWidth(power) > 128) return false;
  const Wide x = static_cast<Wide>(m) * power;  // value × 10^scale = x × 2^(q + scale)
  const int shift = q + scale;
  Wide whole = 0;
  bool fraction = false;  // bits below the integer part
  if (shift >= 0) {
    if (bitWidth(x) + shift > 64) return false;
    whole = x << shift;
  } else {
    if (-shift >= 128) return false;
    whole = x >> -shift;
    fraction = (x & ((Wide{1} << -shift) - 1)) != 0;
  }
  if (whole < kBeyond || whole >= 100 * Wide{kBeyond}) return false;  // the estimate was off
  const auto integer = static_cast<std::uint64_t>(whole);
  // 16 digits: the estimate was right, one digit to round away; 17: it was
  // one low, two digits.
  const bool seventeen = integer >= 10 * kBeyond;
  // Both divisions by constants, then a choice: cheaper than a branch that
  // the digits of the data decide, or than a division by a variable.
  const std::uint64_t tens = integer / 10;
  const std::uint64_t hundreds = integer / 100;
  std::uint64_t digits = seventeen ? hundreds : tens;
  const std::uint64_t rest = seventeen ? integer - hundreds * 100 : integer - tens * 10;
  const std::uint64_t half = seventeen ? 50 : 5;
  // Exactly half (nothing below) goes to the even neighbour.
  digits += static_cast<std::uint64_t>(rest > half || (rest == half && (fraction || (digits & 1) != 0)));
  int exponent = estimate + static_cast<int>(seventeen);
  if (digits == kBeyond) {
    digits = kLowest;
    ++exponent;
  }
  form.digits = digits;
  form.exponent = exponent;
  return true;
}

// The library's conversion: printf for long doubles, to_chars for the
// doubles out of the exact path's range.
DecimalForm printedForm(long double magnitude) {
  char text[48];
  const double narrow = static_cast<double>(magnitude);
  if (static_cast<long double>(narrow) == magnitude) {
    const auto end = std::to_chars(text, text + sizeof text - 1, narrow, std::chars_format::scientific,
                                   kDecimalFormDigits - 1);
    *end.ptr = '\0';
  } else {
    std::snprintf(text, sizeof text, "%.*Le", kDecimalFormDigits - 1, magnitude);
  }
  DecimalForm form;
  form.digits = static_cast<std::uint64_t>(text[0] - '0');
  for (int i = 2; i < 1 + kDecimalFormDigits; ++i) form.digits = form.digits * 10 + static_cast<std::uint64_t>(text[i] - '0');
  // "e", the sign, then at least two digits.
  const char* at = text + 2 + kDecimalFormDigits;
  const bool negative = *at == '-';
  int exponent = 0;
  for (++at; *at >= '0' && *at <= '9'; ++at) exponent = exponent * 10 + (*at - '0');
  form.exponent = negative ? -exponent : exponent;
  return form;
}

}  // namespace

DecimalForm Decimal15(long double magnitude) {
  const double narrow = static_cast<double>(magnitude);
  if (static_cast<long double>(narrow) == magnitude) return Decimal15(narrow);
  return printedForm(magnitude);
}

DecimalForm Decimal15(double magnitude) {
  if (magnitude == 0) return {};
  DecimalForm form;
  if (exactForm(magnitude, form)) return form;
  return printedForm(magnitude);
}

}  // namespace velmo
