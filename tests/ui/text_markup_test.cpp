/*
 * Checks how marked-up strings are taken apart: tildes around highlighted text, code 13 between
 * lines, code 3 before a centred line, and @ between caption and hint.
 */
#include "ui/toolkit/text_markup.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

TEST(TextMarkup, TildesMarkHotLettersAndStretches) {
  EXPECT_EQ(splitTildes("~F~ile"), (std::vector<MarkupSpan>{{"F", true}, {"ile", false}}));
  EXPECT_EQ(splitTildes("a~bc~d"),
            (std::vector<MarkupSpan>{{"a", false}, {"bc", true}, {"d", false}}));
  EXPECT_EQ(stripTildes("O~k~"), "Ok");
  EXPECT_EQ(hotLetter("O~k~"), 'k');
  EXPECT_EQ(hotLetter("Printer"), 0);
  EXPECT_EQ(hotLetter("trailing~"), 0);
}

TEST(TextMarkup, LinesSplitAtCode13AndCentreOnCode3) {
  // Two codes 13 in a row give an empty line. Centring belongs to a single line: the empty one has
  // no code 3 and is not centred.
  const std::string text = "\x03Model changed.\r\r\x03Load?";
  const auto lines = splitLines(text);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (MarkupLine{"Model changed.", true}));
  EXPECT_EQ(lines[1], (MarkupLine{"", false}));
  EXPECT_EQ(lines[2], (MarkupLine{"Load?", true}));
}

TEST(TextMarkup, LongLinesBreakAtBlanksAndTildesTakeNoRoom) {
  // "one two" takes 7 of the 9 columns; "three four" would need 10, so it breaks again. The pieces
  // of a centred line stay centred.
  const auto lines = splitLines("\x03one two ~three~ four", 9);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].text, "one two");
  EXPECT_EQ(lines[1].text, "~three~");
  EXPECT_EQ(lines[2].text, "four");
  EXPECT_TRUE(lines[2].centred);
  // Without a blank to break at, ten characters are cut into 4, 4 and 2.
  const auto hard = splitLines("abcdefghij", 4);
  ASSERT_EQ(hard.size(), 3u);
  EXPECT_EQ(hard[2].text, "ij");
}

TEST(TextMarkup, CaptionAndHint) {
  const auto ch = splitCaptionHint("min@find the minimum");
  EXPECT_EQ(ch.caption, "min");
  EXPECT_EQ(ch.hint, "find the minimum");
  EXPECT_EQ(splitCaptionHint("O~k~").caption, "O~k~");
  EXPECT_EQ(splitCaptionHint("O~k~").hint, "");
}

}  // namespace
}  // namespace velmo
