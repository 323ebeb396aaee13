// The help file is found next to the program (the build tree) or in the
// share folder of the installation the program lies in.
#include "app/data_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

TEST(DataFiles, BesideTheProgramFirstThenTheInstalledShareFolder) {
  test::TempDir root;
  const auto bin = root / "usr" / "bin";
  const auto share = root / "usr" / "share" / "velmo";
  std::filesystem::create_directories(bin);
  std::filesystem::create_directories(share);
  const std::string home = bin.string() + "/";

  // Neither: the name beside the program, where the help viewer reports it missing.
  EXPECT_EQ(findDataFile(home, "vhelp.hlp"), home + "vhelp.hlp");
  std::ofstream(share / "vhelp.hlp") << "installed";
  EXPECT_EQ(findDataFile(home, "vhelp.hlp"), (share / "vhelp.hlp").string());
  std::ofstream(bin / "vhelp.hlp") << "beside";
  EXPECT_EQ(findDataFile(home, "vhelp.hlp"), home + "vhelp.hlp");
  // A directory of that name is no help file.
  std::filesystem::remove(bin / "vhelp.hlp");
  std::filesystem::create_directory(bin / "vhelp.hlp");
  EXPECT_EQ(findDataFile(home, "vhelp.hlp"), (share / "vhelp.hlp").string());
}

}  // namespace
}  // namespace velmo
