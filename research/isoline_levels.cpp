/*
 * Splits a typed text in two: a leading bracketed condition is cut off first, then the rest is
 * read item by item through Number until an item is not a number. "(a(1)) 2,3" gives the condition
 * "a(1)" and the levels 2 and 3.
 */
#include "research/isoline_levels.h"

#include <cerrno>
#include <cstdlib>
#include "research/plot_text.h"

namespace velmo {

namespace {

// The number that the whole of `item` is, if it is one.
std::optional<float> Number(const std::string& item) {
  if (item.empty()) return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(item.c_str(), &end);
  // The number must use up the whole item, so "5x" fails; so does a value outside the range of
  // double.
  if (end != item.c_str() + item.size() || errno == ERANGE) return std::nullopt;
  return static_cast<float>(v);
}

}  // namespace

IsolineLevels ParseIsolineLevels(const std::string& text) {
  IsolineLevels result;
  std::string rest = text;
  if (!rest.empty() && rest[0] == '(') {
    int depth = 0;
    for (std::size_t i = 0; i < rest.size(); ++i) {
      if (rest[i] == '(') ++depth;
      // Depth finds the matching bracket, not the first one. Without a match rest stays whole, and
      // its first item then fails as a number.
      if (rest[i] == ')' && --depth == 0) {
        result.condition = rest.substr(1, i - 1);
        rest = rest.substr(i + 1);
        break;
      }
    }
  }
  rest = Trimmed(rest);
  if (rest.empty()) {
    result.automatic = true;
    return result;
  }
  std::size_t at = 0;
  while (at < rest.size()) {
    const std::size_t end = rest.find_first_of(" ,", at);
    const std::string item = rest.substr(at, end == std::string::npos ? std::string::npos : end - at);
    at = end == std::string::npos ? rest.size() : end + 1;
    if (item.empty()) continue;  // one more separator
    const std::optional<float> level = Number(item);
    // The levels read before the bad item are kept.
    if (!level) break;
    result.levels.push_back(*level);
  }
  return result;
}

}  // namespace velmo
