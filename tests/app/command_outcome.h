#pragma once
// Runs one command-line mode of the program as main() would and captures
// what it prints.

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo::test {

struct CommandOutcome {
  int code;
  std::string out, err;
};

// `args` follow the program name.
inline CommandOutcome runCommand(int (*command)(int, char**), std::vector<std::string> args) {
  args.insert(args.begin(), "velmo");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = command(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

}  // namespace velmo::test
