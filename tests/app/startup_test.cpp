// The start-up steps before the first window: options, working directory,
// configuration and the files to open.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "app/config_file.h"
#include "app/startup.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// Start-up makes the working directory current; every test puts it back.
class StartupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The directory is saved before a test can start the program. TearDown runs before the
    // fixture's members are destroyed, so the process has already left home_ when that object goes
    // away.
    saved_ = std::filesystem::current_path();
    std::filesystem::create_directory(home_ / "work");
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  // The slash at the end matters, because the tests append names directly to this text.
  std::string homeDir() const { return home_.path().string() + "/"; }
  // The environment is always empty here, so directories come from the arguments and homeDir()
  // alone. Each call can change the current directory of the whole test process.
  StartPlan start(const std::vector<std::string>& arguments) {
    return planStart(arguments, homeDir(), [](std::string_view) { return std::string(); },
                     console_, keyboard_);
  }

  test::TempDir home_;
  std::ostringstream console_;
  // One Enter is ready in advance, for a start that stops to wait for the user.
  std::istringstream keyboard_{"\n"};

 private:
  std::filesystem::path saved_;
};

TEST_F(StartupTest, DefaultsWithoutConfiguration) {
  StartPlan plan = start({"-Fwork"});
  EXPECT_FALSE(plan.configInvalid);
  EXPECT_EQ(plan.state.screenModeIndex, 1);  // " VGA 640x350x16"
  EXPECT_EQ(plan.state.language, Language::Russian);
  EXPECT_EQ(plan.state.printer.printerType, 0);
  EXPECT_EQ(plan.state.printer.printWidth, 0);
  EXPECT_EQ(plan.state.helpFileName, homeDir() + "vhelp.hlp");
  EXPECT_EQ(plan.state.workDir, homeDir() + "work/");
  // The expected path is made canonical because the system may report the current directory with
  // symbolic links resolved, while home_ may be reached through one.
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::canonical(home_ / "work"));
  EXPECT_EQ(console_.str(), "");
}

TEST_F(StartupTest, FilesOpenBelowTheWorkingDirectory) {
  StartPlan plan = start({"a.MOD", "-Fwork", "b.PRO"});
  // The option applies to the names on both sides of it, so "a.MOD" also lands in "work/" although
  // it comes before -Fwork.
  EXPECT_EQ(plan.filesToOpen,
            (std::vector<std::string>{homeDir() + "work/a.MOD", homeDir() + "work/b.PRO"}));
  EXPECT_TRUE(start({}).filesToOpen.empty());
}

TEST_F(StartupTest, WorkingDirectoryConfigurationWins) {
  ConfigRecord english;
  english.language = Language::English;
  english.screenModeIndex = 0;
  ConfigRecord russian;
  russian.screenModeIndex = 6;
  ASSERT_TRUE(writeConfigFile(home_ / "work" / kConfigFileName, english));
  ASSERT_TRUE(writeConfigFile(home_ / kConfigFileName, russian));
  // Both directories now hold a configuration with different values. Index 0 and English can only
  // come from the one in "work", since the other holds index 6.
  StartPlan plan = start({"-Fwork"});
  EXPECT_EQ(plan.state.language, Language::English);
  EXPECT_EQ(plan.state.screenModeIndex, 0);
  // Without the working directory option only the program's directory has one.
  std::filesystem::current_path(home_.path());
  std::filesystem::remove(home_ / "work" / kConfigFileName);
  // The option is the same as before, but "work" no longer has a configuration, so the one beside
  // the program is read and its index 6 appears.
  EXPECT_EQ(start({"-Fwork"}).state.screenModeIndex, 6);
}

TEST_F(StartupTest, InvalidConfigurationIgnoresTheFileNames) {
  std::filesystem::copy_file(test::fixturePath("app/config/version2096.cfg"),
                             home_ / "work" / kConfigFileName);
  StartPlan plan = start({"-Fwork", "a.MOD"});
  EXPECT_TRUE(plan.configInvalid);
  EXPECT_TRUE(plan.filesToOpen.empty());
  // Index 1 is the default seen without any configuration, so nothing from the rejected file
  // reaches the state.
  EXPECT_EQ(plan.state.screenModeIndex, 1);
}

TEST_F(StartupTest, UnusableWorkingDirectoryIsReportedAndWaitsForEnter) {
  // Two lines replace the prepared Enter: the first must be consumed by the wait, and the second
  // shows that reading stopped at the line end.
  keyboard_.str("some typing\nrest");
  StartPlan plan = start({"-Fmissing"});
  EXPECT_EQ(console_.str(), "Error-W-Cannot change directory to: " + homeDir() +
                                "missing/\npress ENTER to continue...\n");
  std::string rest;
  std::getline(keyboard_, rest);
  EXPECT_EQ(rest, "rest") << "the line up to Enter was read";
  // A directory that cannot be entered is reported on the console but does not count as an invalid
  // configuration, and planning still completes.
  EXPECT_FALSE(plan.configInvalid);
}

}  // namespace
}  // namespace velmo
