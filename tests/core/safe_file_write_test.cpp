#include "model/core/safe_file_write.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <string>

#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

const std::string kOld = "old contents\r\n\x1A";

void putFile(const fs::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::ptrdiff_t entryCount(const fs::path& dir) {
  return std::distance(fs::directory_iterator(dir), fs::directory_iterator());
}

class SafeFileWriteTest : public ::testing::Test {
 protected:
  fs::path target() const { return dir / "T.GR1"; }
  fs::path temporary() const { return dir / "T.GR1.$$$"; }
  void expectOldKept() {
    EXPECT_EQ(test::readFileText(target()), kOld);
    EXPECT_EQ(entryCount(dir.path()), 1) << "a temporary was left behind";
  }
  test::TempDir dir;
};

TEST_F(SafeFileWriteTest, SuccessReplacesTheTargetWholeAndLeavesNoTemporary) {
  putFile(target(), kOld + std::string(1000, 'x'));  // longer than the new one: no tail may remain
  SafeFileWriter file(target());
  EXPECT_EQ(file.temporary(), temporary());
  ASSERT_TRUE(file.open());
  EXPECT_TRUE(fs::exists(temporary()));
  EXPECT_EQ(test::readFileText(target()).size(), kOld.size() + 1000) << "the target changed before commit";
  file.write("first ");
  const char tail[] = {'l', 'i', 'n', 'e', '\0', '\n'};
  file.write(tail, sizeof tail);
  ASSERT_TRUE(file.commit(SafeWriteSync::Yes)) << file.error();
  EXPECT_EQ(test::readFileText(target()), std::string("first line\0\n", 12));
  EXPECT_EQ(entryCount(dir.path()), 1);
  EXPECT_TRUE(file.error().empty());

  // A new file, through the one-call form, with a suffix of our own; more
  // than one buffer's worth so the flushing in the middle is exercised.
  const std::string big(200000, 'b');
  std::string error;
  ASSERT_TRUE(writeFileSafely(dir / "P.png", big, &error, SafeWriteSync::No, ".tmp")) << error;
  EXPECT_EQ(test::readFileText(dir / "P.png"), big);
  EXPECT_EQ(entryCount(dir.path()), 2);
}

TEST_F(SafeFileWriteTest, AFailedWriteKeepsTheOldFileByteForByte) {
  putFile(target(), kOld);
  // The disk fills up in the middle (a file size limit stands in for it).
  std::string error;
  bool ok = true;
  {
    test::FileSizeLimit limit(100000);
    ASSERT_TRUE(limit.active());
    ok = writeFileSafely(target(), std::string(300000, 'n'), &error);
  }
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "cannot write " + temporary().string());
  expectOldKept();
}

TEST_F(SafeFileWriteTest, ATemporaryThatCannotBeCreatedChangesNothing) {
  putFile(target(), kOld);
  fs::create_directory(temporary());  // the name is taken
  SafeFileWriter file(target());
  EXPECT_FALSE(file.open());
  EXPECT_EQ(file.error(), "cannot create " + temporary().string());
  EXPECT_EQ(file.errorNumber(), EISDIR);
  file.write("lost");
  EXPECT_FALSE(file.commit());
  EXPECT_EQ(test::readFileText(target()), kOld);
  EXPECT_TRUE(fs::is_directory(temporary())) << "somebody else's directory was removed";
}

TEST_F(SafeFileWriteTest, AFailedRenameRemovesTheTemporary) {
  fs::create_directories(target() / "keep");  // the target's name is a directory
  std::string error;
  EXPECT_FALSE(writeFileSafely(target(), "new", &error));
  EXPECT_EQ(error.rfind("cannot write " + target().string() + ": ", 0), 0u) << error;
  EXPECT_TRUE(fs::is_directory(target() / "keep"));
  EXPECT_EQ(entryCount(dir.path()), 1);
}

TEST_F(SafeFileWriteTest, AMissingDirectoryIsAFailure) {
  std::string error;
  EXPECT_FALSE(writeFileSafely(dir / "missing" / "T.CFG", "new", &error));
  EXPECT_EQ(error, "cannot create " + (dir / "missing" / "T.CFG.$$$").string());
  EXPECT_FALSE(fs::exists(dir / "missing"));
}

TEST_F(SafeFileWriteTest, AReadOnlyDirectoryIsAFailure) {
  std::string error;
  putFile(target(), kOld);
  fs::permissions(dir.path(), fs::perms::owner_read | fs::perms::owner_exec);
  // The super-user writes into read-only directories; then there is nothing to see.
  const bool enforced = ::access(dir.path().c_str(), W_OK) != 0;
  const bool ok = writeFileSafely(target(), "new", &error);
  fs::permissions(dir.path(), fs::perms::owner_all);
  if (!enforced) GTEST_SKIP() << "directory permissions are not enforced for this user";
  EXPECT_FALSE(ok);
  EXPECT_EQ(error, "cannot create " + temporary().string());
  EXPECT_EQ(::access(dir.path().c_str(), W_OK), 0);
  expectOldKept();
}

// A writer with a stream of its own fills the temporary and gives its verdict.
TEST_F(SafeFileWriteTest, ATemporaryWrittenByAnotherStream) {
  putFile(target(), kOld);
  {
    SafeFileWriter file(target());
    putFile(file.temporary(), "half");
    EXPECT_FALSE(file.commitWritten(false));
    EXPECT_EQ(file.error(), "cannot write " + temporary().string());
  }
  expectOldKept();
  {
    SafeFileWriter file(target());
    putFile(file.temporary(), "half");
  }  // gone without a verdict
  expectOldKept();
  {
    SafeFileWriter file(target());
    putFile(file.temporary(), "whole");
    EXPECT_TRUE(file.commitWritten(true));
  }
  EXPECT_EQ(test::readFileText(target()), "whole");
  EXPECT_EQ(entryCount(dir.path()), 1);
}

// Between the last byte and the rename the caller may act on the old
// target (a backup); a caller that then gives up leaves no temporary.
TEST_F(SafeFileWriteTest, ACompletedTemporaryWaitsForTheRename) {
  putFile(target(), kOld);
  {
    SafeFileWriter file(target());
    ASSERT_TRUE(file.open());
    file.write("abandoned");
    ASSERT_TRUE(file.completeTemporary()) << file.error();
    EXPECT_EQ(test::readFileText(temporary()), "abandoned");
    EXPECT_EQ(test::readFileText(target()), kOld);
  }
  expectOldKept();
  SafeFileWriter file(target());
  ASSERT_TRUE(file.open());
  file.write("new");
  ASSERT_TRUE(file.completeTemporary(SafeWriteSync::Yes)) << file.error();
  fs::rename(target(), dir / "T.BAK");
  ASSERT_TRUE(file.commitWritten(true)) << file.error();
  EXPECT_EQ(test::readFileText(target()), "new");
  EXPECT_EQ(test::readFileText(dir / "T.BAK"), kOld);
  EXPECT_EQ(entryCount(dir.path()), 2);
}

TEST_F(SafeFileWriteTest, AWriterGoneWithoutCommitLeavesTheTargetAlone) {
  putFile(target(), kOld);
  {
    SafeFileWriter file(target());
    ASSERT_TRUE(file.open());
    file.write("never committed");
  }
  expectOldKept();
}

TEST_F(SafeFileWriteTest, NamesTooLongForTheSuffixGetAShortTemporaryBesideThem) {
  // 251 bytes and the four of ".$$$" still make a file name; 252 to 255 do not.
  for (const std::size_t length : {251u, 252u, 253u, 255u}) {
    const fs::path path = dir / (std::string(length - 4, 'm') + ".GR1");
    const fs::path temporary = SafeWriteTemporaryName(path);
    EXPECT_EQ(temporary.parent_path(), path.parent_path()) << length;
    EXPECT_LE(temporary.filename().string().size(), 255u) << length;
    EXPECT_EQ(temporary.string().rfind(".$$$"), temporary.string().size() - 4) << length;
    std::string error;
    ASSERT_TRUE(writeFileSafely(path, "data", &error)) << length << ": " << error;
    EXPECT_EQ(test::readFileText(path), "data");
    fs::remove(path);
    EXPECT_EQ(entryCount(dir.path()), 0) << "a temporary was left behind";
  }
  // Two long names that start alike keep two temporaries apart.
  const std::string start(240, 'a');
  EXPECT_NE(SafeWriteTemporaryName(dir / (start + "1.GR1")), SafeWriteTemporaryName(dir / (start + "2.GR1")));
  EXPECT_EQ(SafeWriteTemporaryName(dir / "T.GR1"), temporary());
}

}  // namespace
}  // namespace velmo
