#pragma once
// Texts shortened to a number of character cells, visibly: "..." stands
// where characters were left out.

#include <string>
#include <string_view>

namespace velmo {

inline constexpr std::string_view kEllipsis = "...";

// The text, or its beginning and "..." in at most `room` characters (nothing
// when not even the dots fit).
std::string FitEnd(std::string_view text, int room);

// A file name with its directory, or "..." and its end: the file name is kept
// over the directory, which is cut at a separator where one is left.
std::string FitPath(std::string_view path, int room);

}  // namespace velmo
