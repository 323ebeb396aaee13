/*
 * Drives the --calc mode through runCommand and compares stdout, stderr and the exit code, which
 * is 0 for a result, 1 for a failed calculation and 2 when no expression follows the option.
 */
#include "app/calc_command.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/app/command_outcome.h"

namespace velmo {
namespace {

using Outcome = test::CommandOutcome;

Outcome runCalc(std::vector<std::string> args) {
  return test::runCommand(runCalcCommand, std::move(args));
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
