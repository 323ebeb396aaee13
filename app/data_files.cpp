/*
 * Looks for a shipped file at two candidate paths in order and returns the first that is a regular
 * file.
 */
#include "app/data_files.h"

#include <filesystem>
#include <system_error>

namespace velmo {

std::string findDataFile(const std::string& homeDir, std::string_view name) {
  namespace fs = std::filesystem;
  const std::string besideProgram = homeDir + std::string(name);
  // With homeDir "/opt/v/bin/" this gives "/opt/v/share/velmo/" + name. The ".." is resolved in
  // the text alone, without asking the file system.
  const std::string installed =
      (fs::path(homeDir) / ".." / kInstalledDataDir / name).lexically_normal().string();
  for (const std::string& candidate : {besideProgram, installed}) {
    // The overload with an error code does not throw, so a path that cannot be examined just
    // counts as no file.
    std::error_code error;
    if (fs::is_regular_file(candidate, error)) return candidate;
  }
  return besideProgram;
}

}  // namespace velmo
