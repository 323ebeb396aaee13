// Command-line options of the interactive program.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>

#include "app/environment.h"
#include "app/start_options.h"

namespace velmo {
namespace {

const std::string kHome = "/opt/velmo/";

// The returned function holds its own copy of the map, so it stays usable after this call ends. A
// name that is not in the map gives an empty string, the same answer as a variable set to nothing.
EnvironmentLookup environmentOf(std::map<std::string, std::string, std::less<>> values) {
  return [values](std::string_view name) {
    auto found = values.find(name);
    return found == values.end() ? std::string() : found->second;
  };
}

// Relative working directories in the tests resolve against kHome. Leaving out the environment
// means that no variable is found, so an option without a value has nothing to fall back on.
StartOptions parse(std::vector<std::string> arguments,
                   std::map<std::string, std::string, std::less<>> environment = {}) {
  return parseStartOptions(arguments, kHome, environmentOf(std::move(environment)));
}

TEST(StartOptions, DirectoriesFromOptions) {
  struct Row {
    std::vector<std::string> arguments;
    std::map<std::string, std::string, std::less<>> environment;
    std::string tempDir;
    std::string workDir;
  };
  // An option without a value falls back: /T asks for "tmp" and then "temp", and a value of one
  // blank counts as none. A bare /F takes the temporary directory. The two options treat relative
  // values differently: "-Fwork" is put below kHome and gives "/opt/velmo/work/", while
  // "/Tscratch" stays relative as "scratch/".
  const Row rows[] = {
      {{}, {}, "", ""},
      {{"-T/var/tmp"}, {}, "/var/tmp/", ""},
      {{"-t/var/tmp/"}, {}, "/var/tmp/", ""},  // no doubled separator
      {{"/Tscratch"}, {}, "scratch/", ""},
      {{"/T"}, {{"tmp", "/e/tmp"}, {"temp", "/e/temp"}}, "/e/tmp/", ""},
      {{"/t"}, {{"temp", "/e/temp"}}, "/e/temp/", ""},
      {{"/T"}, {{"tmp", " "}, {"temp", "/e/temp"}}, "/e/temp/", ""},
      {{"/T"}, {}, "", ""},
      {{"-Fwork"}, {}, "", "/opt/velmo/work/"},
      {{"-f/home/me/models"}, {}, "", "/home/me/models/"},
      {{"-T/scratch", "/F"}, {}, "/scratch/", "/scratch/"},
      {{"/F"}, {}, "", ""},
      {{"/Fa", "/Fb"}, {}, "", "/opt/velmo/a/"},  // the first one counts
  };
  for (const Row& row : rows) {
    StartOptions options = parse(row.arguments, row.environment);
    std::string shown;
    for (const std::string& a : row.arguments) shown += a + " ";
    EXPECT_EQ(options.tempDir, row.tempDir) << shown;
    EXPECT_EQ(options.workDir, row.workDir) << shown;
  }
}

TEST(StartOptions, FileNamesAndFlags) {
  // Both kinds of argument may start with a slash. "/w2k" is a flag, but the further slash in
  // "/home/me/c.MOD" makes it a path. "--batch" is neither a file name nor an error here.
  StartOptions options = parse({"a.MOD", "/w2k", "-Tx", "sub/b.PRO", "/home/me/c.MOD", "--batch"});
  EXPECT_TRUE(options.w2k);
  EXPECT_EQ(options.fileNames, (std::vector<std::string>{"a.MOD", "sub/b.PRO", "/home/me/c.MOD"}));
  EXPECT_FALSE(parse({"a.MOD"}).w2k);
  // "/tmp/x.MOD" is a path here, not /T with the value "mp/x.MOD".
  StartOptions path = parse({"/tmp/x.MOD"});
  EXPECT_EQ(path.tempDir, "");
  EXPECT_EQ(path.fileNames, (std::vector<std::string>{"/tmp/x.MOD"}));
}

TEST(StartOptions, OptionValues) {
  const std::vector<std::string> arguments = {"x.MOD", "-W2K", "/Tdir", "--freq"};
  EXPECT_EQ(findOption(arguments, "T"), std::optional<std::string>("dir"));
  // A present option without a value is reported as one blank, which keeps it apart from an absent
  // option, reported as nullopt.
  EXPECT_EQ(findOption(arguments, "W2K"), std::optional<std::string>(" "));
  EXPECT_EQ(findOption(arguments, "F"), std::nullopt);  // "--freq" is no /F
  EXPECT_TRUE(isOptionArgument("-"));
  EXPECT_FALSE(isOptionArgument(""));
  EXPECT_FALSE(isOptionArgument("/a/b"));
}

TEST(StartOptions, PathHelpers) {
  EXPECT_EQ(commandLineFilePath("/w/", "m.MOD"), "/w/m.MOD");
  EXPECT_EQ(commandLineFilePath("", "m.MOD"), "m.MOD");
  // An absolute file name overrides the working directory instead of being appended to it.
  EXPECT_EQ(commandLineFilePath("/w/", "/abs/m.MOD"), "/abs/m.MOD");
  EXPECT_EQ(directoryPart("/w/sub/m.MOD"), "/w/sub/");
  EXPECT_EQ(directoryPart("m.MOD"), "");
  // The empty text must stay empty, since adding a separator would turn "no directory" into the
  // root.
  EXPECT_EQ(withTrailingSeparator(""), "");
}

// "tmp" and "temp" are looked up as names in any case, as their system did.
TEST(StartOptions, EnvironmentNamesInAnyCase) {
  ::setenv("VELMO_TEST_TMP", "/from/upper", 1);
  // No variable has this exact spelling yet, so the value can come only from the comparison that
  // ignores case.
  EXPECT_EQ(environmentValue("velmo_test_tmp"), "/from/upper");
  ::setenv("velmo_test_tmp", "/from/lower", 1);
  EXPECT_EQ(environmentValue("velmo_test_tmp"), "/from/lower") << "the exact name first";
  ::unsetenv("VELMO_TEST_TMP");
  ::unsetenv("velmo_test_tmp");
  EXPECT_EQ(environmentValue("velmo_test_tmp"), "");
}

TEST(StartOptions, ProgramDirectoryIsTheRunningProgramsDirectory) {
  const std::string dir = programDirectory(nullptr);
  ASSERT_FALSE(dir.empty());
  EXPECT_EQ(dir.back(), '/');
  // The test program itself is the running program, so finding its file there confirms the
  // directory. The null argument gives no path to derive it from.
  EXPECT_TRUE(std::filesystem::exists(dir + "velmo_app_tests"));
}

}  // namespace
}  // namespace velmo
