#pragma once
// Where the program finds the files it ships with (the help file): next to
// the program file, as in the build tree, or in the share folder of the
// installation the program lies in (PREFIX/bin/velmo reads
// PREFIX/share/velmo/), so an installation works wherever it was unpacked.

#include <string>
#include <string_view>

namespace velmo {

// The folder below the installation's prefix that holds the shipped files.
inline constexpr std::string_view kInstalledDataDir = "share/velmo/";

// `homeDir` is the program's directory, ending in the separator. The first
// of homeDir + name and homeDir/../share/velmo/ + name that is a file;
// homeDir + name when neither is.
std::string findDataFile(const std::string& homeDir, std::string_view name);

}  // namespace velmo
