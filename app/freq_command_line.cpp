/*
 * Turns the option texts into frequency settings, an output path and a picture size. The items
 * from parseModeCommandLine are taken one at a time: each value goes through a small parser that
 * returns an error text, empty on success, and the first error ends the reading. Rules that
 * involve several options or a missing one are checked after the loop, so the order of the options
 * does not matter.
 */
#include "app/freq_command_line.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>

#include "app/mode_command_line.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

// The result is a view into the caller's text, so it lives no longer than that text.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// A whole text as one real that a 48-bit real can hold; otherwise what is
// wrong with it, after "OPTION: ".
struct ParsedReal {
  long double value = 0;
  std::string error;
};

ParsedReal parseReal(std::string_view text) {
  const std::string s(trim(text));
  const std::string quoted = "\"" + s + "\"";
  char* end = nullptr;
  // strtold sets errno on a range error but does not clear it on success, so an old ERANGE could
  // refuse a good number above 1.
  errno = 0;
  const long double v = s.empty() ? 0 : std::strtold(s.c_str(), &end);
  // The whole text has to be used up: "1.5x" stops at the x and is refused. An empty text is
  // tested first, because `end` is still null then.
  if (s.empty() || end != s.c_str() + s.size() || std::isnan(v)) return {0, "not a number: " + quoted};
  // A tiny number that becomes 0 is still the number meant; a huge one is not.
  if (!std::isfinite(v) || !Real48::fits(v) || (errno == ERANGE && std::fabs(v) > 1))
    return {0, "out of range: " + quoted + " (a real lies within -1.7e38 .. 1.7e38)"};
  return {v, {}};
}

// "c0,c1,..." into the coefficients; the rest become 0.
std::string parseCoefficients(std::string_view option, std::string_view text,
                              std::array<Real48, kFreqCoefficients>& out) {
  // Collected apart from `out`, so a list that fails halfway leaves the earlier coefficients as
  // they were. The zeros set here are what the coefficients not given keep.
  std::array<Real48, kFreqCoefficients> values{};
  int count = 0;
  for (;;) {
    const auto comma = text.find(',');
    // Without a comma the count is npos, and substr then takes all that is left.
    const std::string_view item = text.substr(0, comma);
    // Tested before the item is read, so exactly kFreqCoefficients items pass and one more is
    // refused, whatever it contains.
    if (count == kFreqCoefficients)
      return std::string(option) + ": at most " + std::to_string(kFreqCoefficients) +
             " coefficients";
    const ParsedReal v = parseReal(item);
    if (!v.error.empty()) return std::string(option) + ": " + v.error;
    values[count++] = v.value;
    if (comma == std::string_view::npos) break;
    // After "1,2," an empty text remains and is read as a third item, which parseReal refuses; a
    // trailing or doubled comma is therefore an error, not a zero.
    text.remove_prefix(comma + 1);
  }
  out = values;
  return {};
}

}  // namespace

FreqCommandLineResult parseFreqCommandLine(std::span<const std::string_view> args) {
  FreqCommandLineResult result;
  FreqSettings& s = result.line.settings;
  // Returns a copy of the result with the message filled in; `ok` is still false because only the
  // last lines of the function set it.
  auto fail = [&](std::string message) {
    result.error = std::move(message);
    return result;
  };
  static constexpr LongOption kOptions[] = {{"--num", true},  {"--den", true},  {"--from", true},
                                            {"--to", true},   {"--kind", true}, {"--out", true},
                                            {"--png", true}};
  std::set<std::string_view> seen;
  for (const CommandLineItem& item : parseModeCommandLine(args, "--freq", kOptions)) {
    const std::string_view option = item.text;
    if (item.kind == CommandLineItem::Kind::MissingValue) {
      return fail(std::string(option) + " needs a value");
    }
    if (item.kind != CommandLineItem::Kind::Option) {
      return fail("unknown option for --freq: " + std::string(option));
    }
    // insert() reports false for a name already in the set, so a repeated option is refused before
    // its value can replace the first one.
    if (!seen.insert(option).second) return fail(std::string(option) + " is given twice");
    const std::string_view value = item.value;
    if (option == "--num" || option == "--den") {
      auto& target = option == "--num" ? s.Numerator : s.Denominator;
      if (auto error = parseCoefficients(option, value, target); !error.empty())
        return fail(std::move(error));
    } else if (option == "--from" || option == "--to") {
      const ParsedReal v = parseReal(value);
      if (!v.error.empty()) return fail(std::string(option) + ": " + v.error);
      (option == "--from" ? s.StartFrequency : s.EndFrequency) = v.value;
    } else if (option == "--png") {
      if (!parsePictureSize(value, result.line.pngWidth, result.line.pngHeight))
        return fail("--png needs a size such as 640x480");
    } else if (option == "--kind") {
      // Blanks around the digit are allowed, but after trimming just one of three one-character
      // texts passes. That makes the subtraction below yield 0 to 2: '2' - '0' is 2.
      const std::string_view kind = trim(value);
      if (kind != "0" && kind != "1" && kind != "2") return fail("--kind must be 0, 1 or 2");
      s.Characteristic = static_cast<std::int16_t>(kind[0] - '0');
    } else {
      // Of the names in kOptions only --out is left for this branch. Its value is not trimmed, so
      // blanks stay part of the file name.
      if (value.empty()) return fail("--out needs a file name");
      result.line.outPath = std::string(value);
    }
  }
  if (result.line.outPath.empty()) return fail("--freq needs --out FILE");
  // Compares the values as stored, including initial ones: --from alone can fail here against the
  // initial end frequency. Equal ends are refused too.
  if (s.EndFrequency.value() <= s.StartFrequency.value()) {
    char text[160];
    std::snprintf(text, sizeof text, "--to (%.10g) must be greater than --from (%.10g)",
                  s.EndFrequency.value(), s.StartFrequency.value());
    return fail(text);
  }
  result.ok = true;
  return result;
}

}  // namespace velmo
