#pragma once
// The isoline levels a user types for a criterion: an optional condition
// in parentheses at the front, then numbers separated by spaces or commas.

#include <optional>
#include <string>
#include <vector>

namespace velmo {

struct IsolineLevels {
  std::optional<std::string> condition;  // the text inside the parentheses
  std::vector<float> levels;             // empty with `automatic`: none given
  bool automatic = false;                // nothing but the condition was typed
};

IsolineLevels ParseIsolineLevels(const std::string& text);

}  // namespace velmo
