/*
 * Sorts the command line into options and file names, and gives directories a trailing separator
 * so that later code can join paths by plain concatenation. parseStartOptions asks findOption for
 * each option by its letters, then keeps what isOptionArgument rejects as file names. /T is
 * settled before /F because a bare /F borrows its result.
 */
#include "app/start_options.h"

#include <algorithm>

#include "app/ascii_case.h"

namespace velmo {
namespace {

// An empty string counts as blank too, so an unset variable and an option without a value take the
// same fallback.
bool isBlank(std::string_view value) {
  return std::all_of(value.begin(), value.end(), [](char c) { return c == ' '; });
}

}  // namespace

bool isOptionArgument(std::string_view argument) {
  if (argument.empty()) return false;
  if (argument[0] == '-') return true;
  // "/W2K" passes, while "/home/a.MOD" has a second '/' and is a file name.
  return argument[0] == '/' && argument.find('/', 1) == std::string_view::npos;
}

std::optional<std::string> findOption(const std::vector<std::string>& arguments,
                                      std::string_view name) {
  for (const std::string& argument : arguments) {
    if (!isOptionArgument(argument)) continue;
    std::string_view letters = std::string_view(argument).substr(1);
    // Only the beginning has to match: "-T/tmp" looked up as "T" leaves "/tmp" as the value.
    if (!startsWithIgnoringCase(letters, name)) continue;
    std::string value(letters.substr(name.size()));
    // The blank keeps "given without a value" apart from "not given", which is nullopt.
    return value.empty() ? std::string(" ") : value;
  }
  return std::nullopt;
}

std::string withTrailingSeparator(std::string dir) {
  if (!dir.empty() && dir.back() != kPathSeparator) dir.push_back(kPathSeparator);
  return dir;
}

bool isAbsolutePath(std::string_view path) { return !path.empty() && path[0] == kPathSeparator; }

std::string commandLineFilePath(const std::string& workDir, const std::string& argument) {
  return isAbsolutePath(argument) ? argument : workDir + argument;
}

std::string directoryPart(const std::string& fileName) {
  std::size_t cut = fileName.find_last_of(kPathSeparator);
  return cut == std::string::npos ? std::string() : fileName.substr(0, cut + 1);
}

StartOptions parseStartOptions(const std::vector<std::string>& arguments,
                               const std::string& homeDir, const EnvironmentLookup& environment) {
  StartOptions options;
  if (std::optional<std::string> temp = findOption(arguments, "T")) {
    std::string dir = *temp;
    if (isBlank(dir)) dir = environment("tmp");
    if (isBlank(dir)) dir = environment("temp");
    // Cleared so that withTrailingSeparator adds nothing; a leftover blank would become " /".
    if (isBlank(dir)) dir.clear();
    options.tempDir = withTrailingSeparator(dir);
  }
  if (std::optional<std::string> work = findOption(arguments, "F")) {
    std::string dir = *work;
    if (isBlank(dir)) {
      dir = options.tempDir;
    } else if (!isAbsolutePath(dir)) {
      dir = homeDir + dir;
    }
    options.workDir = withTrailingSeparator(dir);
  }
  options.w2k = findOption(arguments, "W2K").has_value();
  for (const std::string& argument : arguments) {
    if (!isOptionArgument(argument)) options.fileNames.push_back(argument);
  }
  return options;
}

}  // namespace velmo
