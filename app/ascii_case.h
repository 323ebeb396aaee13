#pragma once
// Comparisons of option letters and environment names, Latin letters in
// either case.

#include <string_view>

namespace velmo {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix);
inline bool equalIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && startsWithIgnoringCase(a, b);
}

}  // namespace velmo
