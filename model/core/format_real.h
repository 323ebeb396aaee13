#pragma once
// The one formatter of real numbers for everything the system shows or
// writes as text: plain or exponent form chosen by the room available, a
// chosen number of significant digits, right-aligned.

#include <string>

namespace velmo {

// precision 0..3 selects at most 7, 10, 15 or 15 significant digits; width is
// the field width (0: the narrowest text); digits is the number of significant
// digits to keep (0: all that precision allows), or, when negative, fixed
// notation with -digits decimals. The text has at most 31 characters.
std::string FormatReal(long double value, int precision, int width, int digits);

// FormatReal(value, 0, 16, 0), the field of a text table, made without
// building the texts one by one: the same characters, many times faster,
// for tables of many thousand rows. WriteTableField writes exactly
// kTableFieldWidth characters at `out` and returns their end.
inline constexpr int kTableFieldWidth = 16;
char* WriteTableField(char* out, double value);
void AppendTableField(std::string& out, long double value);

}  // namespace velmo
