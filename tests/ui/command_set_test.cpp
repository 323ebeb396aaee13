/*
 * Checks that only commands 0 to 255 can be switched off, and that enabling a list after clearing
 * that range turns on just the listed ones there.
 */
#include "ui/toolkit/command_set.h"

#include <gtest/gtest.h>

#include "ui/toolkit/commands.h"

namespace velmo {
namespace {

TEST(CommandSet, OnlyCommandsBelow256CanBeDisabled) {
  TCommandSet set;
  set.disableRange(0, 300);
  EXPECT_FALSE(set.has(0));
  EXPECT_FALSE(set.has(255));
  EXPECT_TRUE(set.has(256));
  EXPECT_TRUE(set.has(10010));
  set.disable(10010);
  EXPECT_TRUE(set.has(10010));
}

TEST(CommandSet, RunSetEnablesExactlyItsMembers) {
  // The set of a model run: everything off except the listed commands.
  TCommandSet set;
  set.disableRange(0, 255);
  set.enable({cmQuit, cmMenu, cmZoom, cmResize, cmNext, cmPrev, cmOK, cmCancel, cmTile,
              cmCascade, 105, 116, 117});
  EXPECT_TRUE(set.has(cmQuit));
  EXPECT_TRUE(set.has(117));
  EXPECT_FALSE(set.has(cmClose));
  EXPECT_FALSE(set.has(cmHelp));
  EXPECT_FALSE(set.has(115));
  TCommandSet all;
  EXPECT_NE(set, all);
  // A new set equals one with 0 to 255 all enabled; command 0 needs its own call because this
  // range starts at 1.
  set.enableRange(1, 255);
  set.enable(0);
  EXPECT_EQ(set, all);
}

}  // namespace
}  // namespace velmo
