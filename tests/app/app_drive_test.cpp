// The whole application on a few thousand random events over fixed seeds,
// and the event sequences that once broke it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "tests/app/app_drive.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

std::string describe(const test::DriveReport& report) {
  std::string out;
  for (const std::string& p : report.problems) out += p + "\n";
  return out + "-- script:\n" + report.script;
}

TEST(AppDrive, RandomEventsNeitherCrashNorLoseText) {
  constexpr int kEventsPerSeed = 400;
  int endedByQuit = 0;
  const std::vector<unsigned> seeds = {1, 2, 3, 5, 8, 13, 21, 34};
  for (unsigned seed : seeds) {
    std::mt19937 random(seed);
    std::vector<std::uint8_t> bytes(4 * kEventsPerSeed);
    for (auto& b : bytes) b = static_cast<std::uint8_t>(random());
    test::TempDir dir;
    const test::DriveReport report =
        test::driveApplication(test::driveScript(bytes, kEventsPerSeed), dir.path(), VELMO_HELP_FILE);
    EXPECT_TRUE(report.problems.empty()) << "seed " << seed << "\n" << describe(report);
    endedByQuit += report.endedByQuit;
  }
  // The text check applies where the closing quit got through; it must for
  // most seeds, or the check would say little.
  EXPECT_GE(endedByQuit, static_cast<int>(seeds.size()) / 2);
}

TEST(AppDrive, SequencesThatOnceFailedStayFixed) {
  const fs::path dir = test::fixturePath("app/drive");
  int count = 0;
  for (const auto& entry : fs::directory_iterator(dir)) {
    if (entry.path().extension() != ".txt") continue;
    ++count;
    std::ifstream in(entry.path());
    std::stringstream script;
    script << in.rdbuf();
    test::TempDir scratch;
    const test::DriveReport report =
        test::driveApplication(script.str(), scratch.path(), VELMO_HELP_FILE);
    EXPECT_TRUE(report.problems.empty()) << entry.path() << "\n" << describe(report);
  }
  EXPECT_GT(count, 0);
}

}  // namespace
}  // namespace velmo
