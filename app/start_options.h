#pragma once
// The command-line options of the interactive program: /T (directory for
// generated files), /F (working directory) and /W2K, introduced by '-' or '/'
// and compared without regard to case, and the file names to open.
//
// The path separator here is '/', so an argument such as "/home/me/a.MOD" is
// an absolute file name, not an option: an argument that starts with '/' is an
// option only when it holds no further '/'. An option whose value is a path
// is therefore written with the dash: "-T/tmp".

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

inline constexpr char kPathSeparator = '/';

// The rule above as the program's --help states it.
inline constexpr const char* kOptionRuleHelp =
    "Options start with '-' or '/'; one that starts with '/' and holds another '/'\n"
    "is a file name, so give directories as -T/path and -F/path.\n";

struct StartOptions {
  std::string tempDir;   // empty, or ending in the separator
  std::string workDir;   // empty, or ending in the separator
  bool w2k = false;
  std::vector<std::string> fileNames;  // the arguments that are not options, in order
};

// Looks up an environment variable; empty when it is not set.
using EnvironmentLookup = std::function<std::string(std::string_view name)>;

bool isOptionArgument(std::string_view argument);

// The value of the first option whose letters are `name` (any case): the rest
// of the argument, or a single blank when nothing follows the letters.
std::optional<std::string> findOption(const std::vector<std::string>& arguments,
                                      std::string_view name);

// `homeDir` ends in the separator. The bare /T takes "tmp", then "temp"; a
// relative /F value is taken below `homeDir`; a bare /F is the /T directory.
StartOptions parseStartOptions(const std::vector<std::string>& arguments,
                               const std::string& homeDir, const EnvironmentLookup& environment);

// `dir` with one separator at its end (none added to an empty string).
std::string withTrailingSeparator(std::string dir);
bool isAbsolutePath(std::string_view path);
// A command-line file name as the editor opens it: below the working
// directory unless it is absolute.
std::string commandLineFilePath(const std::string& workDir, const std::string& argument);
// The directory part of a file name, up to and including its last separator.
std::string directoryPart(const std::string& fileName);

}  // namespace velmo
