/*
 * Matches a prefix byte by byte after upper-casing both sides; an empty prefix matches any text.
 */
#include "app/ascii_case.h"

#include <cctype>

namespace velmo {

bool startsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    // toupper needs non-negative values, hence the casts.
    if (std::toupper(static_cast<unsigned char>(text[i])) !=
        std::toupper(static_cast<unsigned char>(prefix[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace velmo
