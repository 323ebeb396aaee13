// The whole application on events made of arbitrary bytes, in a scratch
// folder of its own; a lost editor text or a file changed outside stops
// the fuzzer with the events as a script.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <span>
#include <string>

#include "tests/app/app_drive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace fs = std::filesystem;
  std::string pattern = (fs::temp_directory_path() / "velmo-drive-XXXXXX").string();
  if (!mkdtemp(pattern.data())) return 0;
  const fs::path root = pattern;
  const velmo::test::DriveReport report = velmo::test::driveApplication(
      velmo::test::driveScript(std::span(data, size), 300), root, VELMO_HELP_FILE);
  std::error_code ec;
  fs::remove_all(root, ec);
  if (!report.problems.empty()) {
    for (const std::string& p : report.problems) std::fprintf(stderr, "%s\n", p.c_str());
    std::fprintf(stderr, "-- script:\n%s", report.script.c_str());
    std::abort();
  }
  return 0;
}
