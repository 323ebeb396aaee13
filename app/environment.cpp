/*
 * Answers two questions about the process: the value of a variable and the folder of the running
 * program. Both try the most exact source first and fall back step by step, so the callers get a
 * string and no error.
 */
#include "app/environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "app/ascii_case.h"
#include "app/start_options.h"

extern char** environ;

namespace velmo {

std::string environmentValue(std::string_view name) {
  std::string exact(name);
  // A variable set to an empty text also ends the search here; the scan below runs only when the
  // exact name is not set.
  if (const char* value = std::getenv(exact.c_str())) return value;
  for (char** entry = environ; entry != nullptr && *entry != nullptr; ++entry) {
    std::string_view text(*entry);
    std::size_t equals = text.find('=');
    if (equals != std::string_view::npos && equalIgnoringCase(text.substr(0, equals), name)) {
      return std::string(text.substr(equals + 1));
    }
  }
  return "";
}

std::string programDirectory(const char* argv0) {
  namespace fs = std::filesystem;
  std::error_code error;
  fs::path program = fs::read_symlink("/proc/self/exe", error);
  // This call also overwrites `error`, so the next line tests the outcome of whichever attempt
  // came last.
  if (error && argv0 != nullptr) program = fs::absolute(argv0, error);
  // The file name is only a placeholder that parent_path() takes off again, which leaves the
  // current directory.
  if (error || program.empty()) program = fs::current_path(error) / "velmo";
  return withTrailingSeparator(program.parent_path().string());
}

}  // namespace velmo
