#include "ui/toolkit/edit_buffer.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

void type(EditBuffer& b, std::string_view s) {
  for (char c : s) b.insert(std::string(1, c));
}

TEST(EditBuffer, LinesColumnsAndCursorMovement) {
  EditBuffer b("first\nsecond line\n\nlast");
  EXPECT_EQ(b.lineCount(), 4);
  EXPECT_EQ(b.line(1), "second line");
  EXPECT_EQ(b.line(2), "");
  EXPECT_EQ(b.offsetOf(1, 3), 9u);
  EXPECT_EQ(b.offsetOf(0, 99), 5u);   // column limited to the line
  EXPECT_EQ(b.offsetOf(99, 2), 21u);  // line limited to the text
  b.setCursor(b.offsetOf(1, 10));
  b.moveUp();
  EXPECT_EQ(b.cursorColumn(), 5);  // "first" is shorter
  b.moveDown();
  EXPECT_EQ(b.cursorColumn(), 10);  // the wanted column comes back
  b.moveDown();
  EXPECT_EQ(b.cursorLine(), 2);
  b.moveEnd();
  b.moveRight();
  EXPECT_EQ(b.cursorLine(), 3);
  b.moveTextEnd();
  EXPECT_EQ(b.cursor(), b.text().size());
}

TEST(EditBuffer, TypingDeletingAndUndo) {
  EditBuffer b("ab\ncd");
  b.setCursor(2);
  type(b, "XYZ");
  EXPECT_EQ(b.text(), "abXYZ\ncd");
  EXPECT_TRUE(b.modified());
  b.deleteBackward();
  b.setCursor(0);
  b.deleteForward();
  EXPECT_EQ(b.text(), "bXY\ncd");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "abXY\ncd");
  ASSERT_TRUE(b.undo());
  EXPECT_EQ(b.text(), "abXYZ\ncd");
  ASSERT_TRUE(b.undo());  // the typed run goes back in one step
  EXPECT_EQ(b.text(), "ab\ncd");
  EXPECT_EQ(b.cursor(), 2u);
  EXPECT_FALSE(b.modified());
  EXPECT_FALSE(b.undo());
}

TEST(EditBuffer, UndoAfterSaveCountsAsModified) {
  EditBuffer b("x");
  b.setCursor(1);
  type(b, "y");
  b.markSaved();
  EXPECT_FALSE(b.modified());
  type(b, "z");
  EXPECT_TRUE(b.modified());
  b.undo();
  EXPECT_FALSE(b.modified());  // back at the saved text
  b.undo();
  EXPECT_TRUE(b.modified());   // now before the saved text
  EXPECT_EQ(b.text(), "x");
}

TEST(EditBuffer, SelectionReplacedByTypingAndNewLineIndents) {
  EditBuffer b("  one two");
  b.select(6, 9);
  EXPECT_EQ(b.selectedText(), "two");
  b.insert("2");
  EXPECT_EQ(b.text(), "  one 2");
  b.newLine();
  EXPECT_EQ(b.text(), "  one 2\n  ");
  b.select(0, 2);
  b.deleteBackward();
  EXPECT_EQ(b.text(), "one 2\n  ");
}

TEST(EditBuffer, FindAndReplace) {
  EditBuffer b("Gain k1 = 2; K1 := k1 + k12;");
  FindOptions plain;
  ASSERT_TRUE(b.find("k1", plain));
  EXPECT_EQ(b.selectionStart(), 5u);
  ASSERT_TRUE(b.find("k1", plain));
  EXPECT_EQ(b.selectionStart(), 13u);  // case folded: "K1"
  FindOptions exact{true, true};
  b.setCursor(0);
  ASSERT_TRUE(b.find("k1", exact));
  ASSERT_TRUE(b.find("k1", exact));
  EXPECT_EQ(b.selectionStart(), 19u);  // "K1" has the wrong case, "k12" is no whole word
  EXPECT_FALSE(b.find("k1", exact));
  EXPECT_EQ(b.selectionStart(), 19u);  // a failed search keeps the selection

  b.setCursor(0);
  EXPECT_EQ(b.replace("k1", "gain", exact, true), 2);
  EXPECT_EQ(b.text(), "Gain gain = 2; K1 := gain + k12;");
  b.undo();
  EXPECT_EQ(b.text(), "Gain gain = 2; K1 := k1 + k12;");
  b.setCursor(0);
  b.find("K1", plain);
  EXPECT_EQ(b.replace("K1", "q", plain, false), 1);
  EXPECT_EQ(b.text(), "Gain gain = 2; q := k1 + k12;");
  EXPECT_EQ(b.selectedText(), "k1");  // the next one is selected
}

}  // namespace
}  // namespace velmo
