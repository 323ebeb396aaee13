#pragma once
// The help topics of the element kinds. What each kind does is written once
// in a description file (model/help/element_kinds.txt); its names, its
// parameter and input counts and its state slots come from the kind table.
//
// Description file (UTF-8), per kind:
//   @kind CODE English title | Russian title
//   @en
//   text ...
//   @ru
//   текст ...
// Lines starting with '#' between kinds are comments.

#include <optional>
#include <string>
#include <string_view>

#include "model/element_kinds.h"

namespace velmo {

inline constexpr int kKindHelpIndexTopic = 100;
// Topic of a kind (V..Eqn): kKindHelpIndexTopic + its code.
int KindHelpTopic(Kind kind);

// The topics in the help source form (see ui/toolkit/help_source.h): the
// index of all kinds and one topic per kind. Nothing, with "line N: reason"
// in `error`, when the descriptions are malformed or a kind has none.
std::optional<std::string> KindHelpSource(std::string_view descriptions, std::string& error);

}  // namespace velmo
