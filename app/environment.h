#pragma once
// What the program learns from the process it runs in.

#include <string>
#include <string_view>

namespace velmo {

// An environment variable; the exact name first, then any variable whose
// name differs only in case ("tmp" finds TMP). Empty when none is set.
std::string environmentValue(std::string_view name);

// The directory of the program file as a full path ending in the separator.
// `argv0` is the fallback when the running program cannot be asked.
std::string programDirectory(const char* argv0);

}  // namespace velmo
