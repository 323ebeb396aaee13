#include "model/core/format_real.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "model/core/decimal_form.h"

namespace velmo {
namespace {

constexpr int kMaxText = 31;         // every text fits a 31-character string
constexpr int kDecimalDigits = kDecimalFormDigits;  // the digits the decimal form starts from

// The absolute value rounded to 15 significant digits: |value| = d1.d2…d15 × 10^exponent.
struct Decimal15Text {
  char digits[kDecimalDigits];
  int exponent = 0;
};

Decimal15Text decimal15(long double magnitude) {
  const DecimalForm form = Decimal15(magnitude);
  Decimal15Text d;
  std::uint64_t n = form.digits;
  for (int i = kDecimalDigits - 1; i >= 0; --i, n /= 10) d.digits[i] = static_cast<char>('0' + n % 10);
  d.exponent = form.exponent;
  return d;
}

// The digits kept after rounding to k significant digits, with trailing
// zeros dropped (one digit stays).
struct Kept {
  std::string digits;
  int exponent = 0;
  int length = 0;  // digits kept before the trailing zeros were dropped
};

Kept keep(const Decimal15Text& d, int k) {
  Kept kept;
  kept.exponent = d.exponent;
  if (k >= kDecimalDigits) {
    kept.digits.assign(d.digits, kDecimalDigits);
    kept.length = kDecimalDigits;
  } else {
    kept.digits.assign(d.digits, k);
    kept.length = k;
    if (d.digits[k] >= '5') {
      int i = k - 1;
      while (i >= 0 && kept.digits[i] == '9') kept.digits[i--] = '0';
      if (i >= 0) {
        ++kept.digits[i];
      } else {
        kept.digits = "1" + std::string(k - 1, '0');
        ++kept.exponent;
      }
    }
  }
  const auto last = kept.digits.find_last_not_of('0');
  kept.digits.resize(last == std::string::npos ? 1 : last + 1);
  return kept;
}

std::string exponentForm(const Kept& kept) {
  std::string text(1, kept.digits[0]);
  if (kept.digits.size() > 1) text += "." + kept.digits.substr(1);
  return text + "e" + std::to_string(kept.exponent);
}

// The integer part of the value from the digits of its decimal form, for a
// value with more integer digits than were kept.
std::string unroundedIntegerPart(const Decimal15Text& d) {
  const int count = d.exponent + 1;
  std::string text(d.digits, std::min(count, kDecimalDigits));
  if (count > kDecimalDigits) text.append(count - kDecimalDigits, '0');
  return text;
}

// Adds one unit in the last place of a decimal text (digits and at most one '.').
void incrementLastDigit(std::string& text) {
  for (int i = static_cast<int>(text.size()) - 1; i >= 0; --i) {
    if (text[i] == '.') continue;
    if (text[i] != '9') {
      ++text[i];
      return;
    }
    text[i] = '0';
  }
  text.insert(text.begin(), '1');
}

// True when magnitude × 10^decimals lies exactly half-way between two integers.
bool isDecimalTie(long double magnitude, int decimals) {
  if (magnitude == 0) return false;
  int binaryExponent = 0;
  const long double fraction = std::frexp(magnitude, &binaryExponent);
  auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 64));
  binaryExponent -= 64;
  while ((mantissa & 1) == 0) {
    mantissa >>= 1;
    ++binaryExponent;
  }
  // magnitude × 10^decimals = odd × 5^decimals × 2^(binaryExponent + decimals).
  return binaryExponent + decimals == -1;
}

std::string printFixed(long double magnitude, int decimals) {
  const int size = std::snprintf(nullptr, 0, "%.*Lf", decimals, magnitude);
  std::string text(static_cast<std::size_t>(size) + 1, '\0');
  std::snprintf(text.data(), text.size(), "%.*Lf", decimals, magnitude);
  text.resize(static_cast<std::size_t>(size));
  return text;
}

// Fixed notation rounds a tie away from zero; every other value is rounded
// correctly from its exact binary value.
std::string fixedText(long double value, int decimals) {
  const long double magnitude = std::fabs(value);
  std::string text;
  if (isDecimalTie(magnitude, decimals)) {
    text = printFixed(magnitude, decimals + 1);  // exact: ends in the 5
    text.pop_back();
    incrementLastDigit(text);
  } else {
    text = printFixed(magnitude, decimals);
  }
  // A negative value keeps its sign even when it rounds to zero.
  return std::signbit(value) && value != 0 ? "-" + text : text;
}

std::string padLeft(std::string text, int width) {
  const int target = std::min(width, kMaxText);
  if (static_cast<int>(text.size()) < target) text.insert(0, target - text.size(), ' ');
  return text;
}

int maxSignificantDigits(int precision) {
  switch (precision) {
    case 0: return 7;
    case 1: return 10;
    default: return 15;
  }
}

std::string nonFiniteText(long double value) {
  if (std::isnan(value)) return "NaN";
  return value < 0 ? "-Inf" : "Inf";
}

std::string floatingText(long double value, int precision, int width, int digits) {
  const int p = maxSignificantDigits(precision);
  // A field wider than the longest text chooses its form as the longest text would.
  int w = std::min(width == 0 ? p : width, kMaxText);
  int k = std::min(digits == 0 ? p : digits, p);
  const int s = value < 0 ? 1 : 0;
  const Decimal15Text decimal = decimal15(std::fabs(value));

  for (;;) {
    const Kept kept = keep(decimal, k);
    const int m = static_cast<int>(kept.digits.size());
    const int e = kept.exponent;
    k = m;
    const std::string exponent = exponentForm(kept);
    const bool exponentFits = s + static_cast<int>(exponent.size()) <= w;

    std::string plain;
    bool tryExponent = false;
    if (e < 0) {
      if (s + m - e + 1 > w)
        tryExponent = true;
      else if (width == 0 && e < -3 && exponentFits)
        return exponent;
      else
        plain = "0." + std::string(-e - 1, '0') + kept.digits;
    } else if (m == e + 1) {
      plain = kept.digits;
    } else if (m > e + 1) {
      if (s + m + 1 > w)
        tryExponent = true;
      else
        plain = kept.digits.substr(0, e + 1) + "." + kept.digits.substr(e + 1);
    } else {
      if (s + e + 1 > w)
        tryExponent = true;
      else if (width == 0 && e > 5 && exponentFits)
        return exponent;
      else if (e + 1 <= kept.length)
        plain = kept.digits + std::string(e + 1 - m, '0');
      else
        plain = unroundedIntegerPart(decimal);
    }
    if (!tryExponent) return plain;
    if (exponentFits) return exponent;
    if (m > 1)
      k = m - 1;
    else
      ++w;
  }
}

}  // namespace

std::string FormatReal(long double value, int precision, int width, int digits) {
  if (!std::isfinite(value)) return padLeft(nonFiniteText(value), width);
  if (digits < 0) {
    std::string fixed = fixedText(value, -digits);
    // A fixed text that would not fit the longest text is shown in the
    // floating form instead of being cut to a wrong number.
    if (static_cast<int>(fixed.size()) <= kMaxText) return padLeft(std::move(fixed), width);
    digits = 0;
  }
  std::string text = floatingText(value, precision, width, digits);
  if (value < 0) text.insert(text.begin(), '-');
  return padLeft(std::move(text), width);
}

// --- the table field ------------------------------------------------------------

namespace {

// 10^0 .. 10^15.
constexpr std::uint64_t kPowersOfTen[] = {
    1,           10,           100,           1000,           10000,           100000,
    1000000,     10000000,     100000000,     1000000000,     10000000000,     100000000000,
    1000000000000, 10000000000000, 100000000000000, 1000000000000000};

// The last `count` digits of `number` at `out`, two at a time, from the
// right; the places left of its leading digit are not touched.
void writeDigits(char* out, std::uint64_t number, int count) {
  static constexpr char kPairs[] =
      "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
      "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
      "8081828384858687888990919293949596979899";
  char* at = out + count;
  for (; number >= 10; number /= 100) {
    const auto pair = static_cast<std::size_t>(number % 100) * 2;
    *--at = kPairs[pair + 1];
    *--at = kPairs[pair];
  }
  if (at != out) *--at = static_cast<char>('0' + number);
}

int decimalLength(std::uint64_t number) {
  int length = 1;
  while (number >= kPowersOfTen[length] && length < 15) ++length;
  return length;
}

// The table field of a finite value from its decimal form. Every form is
// laid on a frame of blanks up to the first character of its text and
// zeros from there, so the digits are written without their zeros.
char* writeTableField(char* out, const DecimalForm& d, bool negative) {
  constexpr int kWidth = kTableFieldWidth;
  constexpr int kKept = 7;  // precision 0
  // Seven digits, rounded from the eighth as keep() does, without strings.
  std::uint64_t kept = d.digits / kPowersOfTen[8];
  int e = d.exponent;
  if ((d.digits / kPowersOfTen[7]) % 10 >= 5 && ++kept == kPowersOfTen[kKept]) {
    kept = kPowersOfTen[kKept - 1];
    ++e;
  }
  int m = kKept;
  while (m > 1 && kept % 10 == 0) {
    kept /= 10;
    --m;
  }
  // `kept` has m digits now (it is 0 for the value 0).
  const int s = negative ? 1 : 0;

  // The forms, each with its length n. Seven digits always fit 16 places
  // in one of them, so no second try is ever needed.
  enum class Form { Exponent, Fraction, Integer, Point, UnroundedInteger };
  Form form;
  int n = 0;
  if (e < 0) {
    form = s + m - e + 1 > kWidth ? Form::Exponent : Form::Fraction;
    n = m - e + 1;  // "0.", -e - 1 zeros, the digits
  } else if (m >= e + 1) {
    form = m == e + 1 ? Form::Integer : Form::Point;
    n = m == e + 1 ? m : m + 1;
  } else if (s + e + 1 > kWidth) {
    form = Form::Exponent;
  } else {
    // The digits followed by zeros, or, with more integer digits than were
    // kept, the integer part of the value itself.
    form = e + 1 <= kKept ? Form::Integer : Form::UnroundedInteger;
    n = form == Form::Integer ? e + 1 : d.exponent + 1;
  }
  const int exponentDigits = form == Form::Exponent ? decimalLength(static_cast<std::uint64_t>(e < 0 ? -e : e)) : 0;
  if (form == Form::Exponent) n = (m > 1 ? m + 1 : 1) + 1 + (e < 0 ? 1 : 0) + exponentDigits;

  const int first = kWidth - n;
  // Blanks, then zeros from `first` on: 16 bytes of the frame from its place.
  static constexpr char kFrame[] = "                0000000000000000";
  std::memcpy(out, kFrame + kWidth - first, kWidth);
  if (s) out[first - 1] = '-';
  char* const text = out + first;
  switch (form) {
    case Form::Fraction:
      text[1] = '.';
      writeDigits(out + kWidth - m, kept, m);
      break;
    case Form::Integer:
      writeDigits(text, kept, m);
      break;
    case Form::Point:
      // The digits one place to the right, then the integer part moved
      // back over the point's place.
      writeDigits(text + 1, kept, m);
      for (int i = 0; i <= e; ++i) text[i] = text[i + 1];
      text[e + 1] = '.';
      break;
    case Form::UnroundedInteger: {
      const int count = std::min(d.exponent + 1, kDecimalDigits);
      writeDigits(text, d.digits / kPowersOfTen[kDecimalDigits - count], count);
      break;
    }
    case Form::Exponent: {
      writeDigits(text + 1, kept, m);
      text[0] = text[1];
      char* at = text + 1;
      if (m > 1) {
        *at = '.';
        at += m;
      }
      *at++ = 'e';
      if (e < 0) *at++ = '-';
      writeDigits(at, static_cast<std::uint64_t>(e < 0 ? -e : e), exponentDigits);
      break;
    }
  }
  return out + kWidth;
}

}  // namespace

char* WriteTableField(char* out, double value) {
  if (!std::isfinite(value)) {
    const std::string text = FormatReal(value, 0, kTableFieldWidth, 0);
    return std::copy(text.begin(), text.end(), out);
  }
  return writeTableField(out, Decimal15(std::fabs(value)), value < 0);
}

void AppendTableField(std::string& out, long double value) {
  if (!std::isfinite(value)) {
    out += FormatReal(value, 0, kTableFieldWidth, 0);
    return;
  }
  char field[kTableFieldWidth];
  out.append(field, writeTableField(field, Decimal15(std::fabs(value)), value < 0));
}

}  // namespace velmo
