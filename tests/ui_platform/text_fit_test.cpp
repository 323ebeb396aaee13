/*
 * Checks how texts and paths are shortened to a given room in characters, the three dots counted
 * in.
 */
#include "ui/platform/text_fit.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// Room 9 leaves 6 characters before the dots; below 3 even the dots do not fit.
TEST(TextFit, TextsAreCutAtTheEndWithDots) {
  EXPECT_EQ(FitEnd("step input", 10), "step input");
  EXPECT_EQ(FitEnd("step input", 9), "step i...");
  EXPECT_EQ(FitEnd("step input", 3), "...");
  EXPECT_EQ(FitEnd("step input", 2), "");
}

// Whole directories go first: with room 24 the result has 23 characters, since no directory name
// is cut.
TEST(TextFit, PathsKeepTheFileNameOverTheDirectory) {
  struct Case {
    const char* path;
    int room;
    const char* shown;
  } cases[] = {
      {"/home/me/models/SERVO.GR1", 25, "/home/me/models/SERVO.GR1"},
      {"/home/me/models/SERVO.GR1", 24, ".../me/models/SERVO.GR1"},
      {"/home/me/models/SERVO.GR1", 20, ".../models/SERVO.GR1"},
      {"/home/me/models/SERVO.GR1", 15, ".../SERVO.GR1"},
      {"/home/me/models/SERVO.GR1", 8, "...O.GR1"},
      {"C:\\VELMO\\MODELS\\ARM.GR2", 14, "...\\ARM.GR2"},
      {"SERVO.GR1", 5, "...R1"},
  };
  for (const Case& c : cases) EXPECT_EQ(FitPath(c.path, c.room), c.shown) << c.path << " in " << c.room;
}

}  // namespace
}  // namespace velmo
