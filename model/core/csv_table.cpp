/*
 * Builds the fields and lines of a CSV table as strings; csvLine joins fields as they are, so text
 * must have gone through csvText first.
 */
#include "model/core/csv_table.h"

#include <charconv>
#include <cmath>

#include "model/core/cp866.h"

namespace velmo {

namespace {

// Instantiated per type so that a float gets its own shortest digits: 0.1f gives "0.1", where
// widening to double would give "0.10000000149011612".
template <typename Number>
std::string shortestText(Number value) {
  if (!std::isfinite(value)) return {};
  char text[64];
  const auto result = std::to_chars(text, text + sizeof text, value);
  return std::string(text, result.ptr);
}

}  // namespace

std::string csvText(std::string_view cp866) {
  const std::string utf8 = cp866ToUtf8(cp866);
  if (utf8.find_first_of(",\"\r\n") == std::string::npos) return utf8;
  std::string quoted = "\"";
  for (char c : utf8) {
    if (c == '"') quoted += '"';
    quoted += c;
  }
  return quoted + '"';
}

std::string csvNumber(float value) { return shortestText(value); }
std::string csvNumber(double value) { return shortestText(value); }

std::string csvLine(const std::vector<std::string>& fields) {
  std::string line;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    if (i > 0) line += ',';
    line += fields[i];
  }
  return line + "\r\n";
}

}  // namespace velmo
