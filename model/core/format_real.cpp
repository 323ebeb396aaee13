#include "model/core/format_real.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace velmo {
namespace {

constexpr int kMaxText = 31;         // every text fits a 31-character string
constexpr int kDecimalDigits = 15;   // the digits the decimal form starts from

// The absolute value rounded to 15 significant digits: |value| = d1.d2…d15 × 10^exponent.
struct Decimal15 {
  char digits[kDecimalDigits];
  int exponent = 0;
};

Decimal15 decimal15(long double magnitude) {
  Decimal15 d;
  if (magnitude == 0) {
    std::fill(std::begin(d.digits), std::end(d.digits), '0');
    return d;
  }
  // Both print the exact binary value correctly rounded (ties to even);
  // most values are doubles (every real and every single is), for which
  // the library's own conversion is many times faster than printf.
  char text[48];
  const double narrow = static_cast<double>(magnitude);
  if (static_cast<long double>(narrow) == magnitude) {
    const auto end = std::to_chars(text, text + sizeof text - 1, narrow, std::chars_format::scientific,
                                   kDecimalDigits - 1);
    *end.ptr = '\0';
  } else {
    std::snprintf(text, sizeof text, "%.*Le", kDecimalDigits - 1, magnitude);
  }
  d.digits[0] = text[0];
  std::copy(text + 2, text + 1 + kDecimalDigits, d.digits + 1);
  // "e", the sign, then at least two digits.
  const char* at = text + 2 + kDecimalDigits;
  const bool negative = *at == '-';
  int exponent = 0;
  for (++at; *at >= '0' && *at <= '9'; ++at) exponent = exponent * 10 + (*at - '0');
  d.exponent = negative ? -exponent : exponent;
  return d;
}

// The digits kept after rounding to k significant digits, with trailing
// zeros dropped (one digit stays).
struct Kept {
  std::string digits;
  int exponent = 0;
  int length = 0;  // digits kept before the trailing zeros were dropped
};

Kept keep(const Decimal15& d, int k) {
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
std::string unroundedIntegerPart(const Decimal15& d) {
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
  const Decimal15 decimal = decimal15(std::fabs(value));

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


void AppendTableField(std::string& out, long double value) {
  constexpr int kWidth = 16;
  constexpr int kKept = 7;  // precision 0
  if (!std::isfinite(value)) {
    out += FormatReal(value, 0, kWidth, 0);
    return;
  }
  const Decimal15 d = decimal15(std::fabs(value));
  // Rounding to seven digits, as keep() does, without strings.
  char digits[kKept];
  std::copy(d.digits, d.digits + kKept, digits);
  int e = d.exponent;
  if (d.digits[kKept] >= '5') {
    int i = kKept - 1;
    while (i >= 0 && digits[i] == '9') digits[i--] = '0';
    if (i >= 0) {
      ++digits[i];
    } else {
      digits[0] = '1';
      std::fill(digits + 1, digits + kKept, '0');
      ++e;
    }
  }
  int m = kKept;
  while (m > 1 && digits[m - 1] == '0') --m;
  const int s = value < 0 ? 1 : 0;

  // The text, built from its right end; seven digits always fit 16 places in
  // one of the forms, so no second try is ever needed.
  char text[kMaxText + 1];
  int n = 0;
  auto put = [&](char c) { text[n++] = c; };
  auto exponentForm = [&] {
    put(digits[0]);
    if (m > 1) {
      put('.');
      for (int i = 1; i < m; ++i) put(digits[i]);
    }
    put('e');
    const auto end = std::to_chars(text + n, text + kMaxText, e).ptr;
    n = int(end - text);
  };
  if (e < 0) {
    if (s + m - e + 1 > kWidth) {
      exponentForm();
    } else {
      put('0');
      put('.');
      for (int i = 0; i < -e - 1; ++i) put('0');
      for (int i = 0; i < m; ++i) put(digits[i]);
    }
  } else if (m == e + 1) {
    for (int i = 0; i < m; ++i) put(digits[i]);
  } else if (m > e + 1) {
    for (int i = 0; i <= e; ++i) put(digits[i]);
    put('.');
    for (int i = e + 1; i < m; ++i) put(digits[i]);
  } else if (s + e + 1 > kWidth) {
    exponentForm();
  } else if (e + 1 <= kKept) {
    for (int i = 0; i < m; ++i) put(digits[i]);
    for (int i = m; i < e + 1; ++i) put('0');
  } else {
    const std::string integer = unroundedIntegerPart(d);
    for (const char c : integer) put(c);
  }
  const int length = n + s;
  if (length < kWidth) out.append(std::size_t(kWidth - length), ' ');
  if (s) out += '-';
  out.append(text, std::size_t(n));
}

}  // namespace velmo
