#include "app/calc_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velmo {
namespace {

struct Outcome {
  int code;
  std::string out, err;
};

Outcome runCalc(std::vector<std::string> args) {
  args.insert(args.begin(), "velmo");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  const int code = runCalcCommand(static_cast<int>(argv.size()), argv.data());
  std::string out = testing::internal::GetCapturedStdout();
  return {code, out, testing::internal::GetCapturedStderr()};
}

TEST(CalcCommandTest, PrintsTheResultLineOrTheErrorWithItsPosition) {
  const Outcome ok = runCalc({"--calc", "sin(0)+2^3"});
  EXPECT_EQ(ok.code, 0);
  EXPECT_EQ(ok.out, "8\n");

  const Outcome bad = runCalc({"--calc", "1/0"});
  EXPECT_EQ(bad.code, 1);
  EXPECT_EQ(bad.out, "Error !\n");
  EXPECT_EQ(bad.err, "position: 3\n");

  EXPECT_EQ(runCalc({"--calc"}).code, 2);
}

}  // namespace
}  // namespace velmo
