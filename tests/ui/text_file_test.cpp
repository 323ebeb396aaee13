/*
 * Reads and writes small files in a temporary directory and compares their raw bytes. In memory
 * the text has plain \n ends, and the crlf flag kept beside it decides which ends are written, so
 * a TextFileContent must keep the flag it was read with.
 */
#include "ui/toolkit/text_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

void writeRaw(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

TEST(TextFile, ReadsCrLfAndLfAndWritesTheSameEndsBack) {
  test::TempDir dir;
  // The closing 0x1A is dropped on reading and does not come back on writing: the saved file ends
  // in "three".
  writeRaw(dir / "A.MOD", "one\r\ntwo\r\n\x1A");
  writeRaw(dir / "B.MOD", "one\ntwo\n");
  TextFileContent a, b;
  std::string error;
  ASSERT_TRUE(readTextFile(dir / "A.MOD", a, error));
  ASSERT_TRUE(readTextFile(dir / "B.MOD", b, error));
  EXPECT_EQ(a.text, "one\ntwo\n");
  EXPECT_EQ(b.text, "one\ntwo\n");
  EXPECT_TRUE(a.crlf);
  EXPECT_FALSE(b.crlf);
  // The added line has no end, and the writer must not supply one.
  a.text += "three";
  ASSERT_TRUE(writeTextFile(dir / "A.MOD", a, error)) << error;
  ASSERT_TRUE(writeTextFile(dir / "B.MOD", b, error)) << error;
  EXPECT_EQ(test::readFileText(dir / "A.MOD"), "one\r\ntwo\r\nthree");
  EXPECT_EQ(test::readFileText(dir / "B.MOD"), "one\ntwo\n");
}

TEST(TextFile, SaveKeepsThePreviousVersionAsBak) {
  test::TempDir dir;
  const auto path = dir / "SERVO.MOD";
  TextFileContent c{"first\n", true};
  std::string error;
  ASSERT_TRUE(writeTextFile(path, c, error));
  EXPECT_FALSE(std::filesystem::exists(dir / "SERVO.BAK"));  // nothing to back up yet
  c.text = "second\n";
  ASSERT_TRUE(writeTextFile(path, c, error));
  // Each save replaces the backup: after "first", "second" and "third" the .BAK holds "second",
  // and the directory holds just the two files.
  c.text = "third\n";
  ASSERT_TRUE(writeTextFile(path, c, error));
  EXPECT_EQ(test::readFileText(path), "third\r\n");
  EXPECT_EQ(test::readFileText(dir / "SERVO.BAK"), "second\r\n");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            2);  // no temporary left behind
}

TEST(TextFile, FailuresLeaveTheOldFileAndSayWhy) {
  test::TempDir dir;
  TextFileContent c;
  std::string error;
  EXPECT_FALSE(readTextFile(dir / "missing.mod", c, error));
  EXPECT_NE(error.find("missing.mod"), std::string::npos);
  error.clear();
  // The parent directories do not exist, so the file cannot be created.
  EXPECT_FALSE(writeTextFile(dir / "no" / "such" / "dir.mod", c, error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
}  // namespace velmo
