#pragma once
// The source form of our help texts, as the build reads it (UTF-8):
//
//   @topic 3
//   @title English title | Русский заголовок
//   @en
//   English text; a reference is written {shown text:12}.
//   @ru
//   Русский текст ...
//
// Lines starting with '#' outside a text are comments. The lines of a
// paragraph are joined into one, which the viewer wraps to its window; an
// empty line, and a line that starts with a blank (a table row or an
// example), keep their line breaks and their blanks. Empty lines at the end
// of a text are dropped.

#include <optional>
#include <string>
#include <string_view>

#include "ui/toolkit/help_file.h"

namespace velmo {

// The help file of a source; nothing, with "line N: reason", when the source
// is malformed (a text outside a topic, a topic number given twice or out
// of 0..65535, a topic without both texts, a reference to a missing topic).
std::optional<HelpFile> parseHelpSource(std::string_view utf8, std::string& error);

}  // namespace velmo
