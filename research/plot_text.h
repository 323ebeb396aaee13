#pragma once
// Small helpers of the research drawing: an array index from an axis number
// and a text without surrounding spaces (names, formatted numbers).

#include <cstddef>
#include <string>

namespace velmo {

inline std::size_t AxisSlot(int axis) { return static_cast<std::size_t>(axis); }

inline std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace velmo
