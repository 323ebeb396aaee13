/*
 * Checks the handling of code page 866 text: folding to upper case, the letters allowed in names,
 * the comparison of names, and conversion to and from Unicode. Where it is practical, the tests
 * walk through whole code ranges, so a wrong table entry shows up with its code. Conversion of
 * text and lookup of single glyphs treat control codes differently: text keeps them as they are,
 * while the glyph functions give their pictures.
 */
#include "model/core/cp866.h"

#include <gtest/gtest.h>

#include <string>

namespace velmo {
namespace {

TEST(Cp866Fold, CyrillicHalvesAndLatinFoldToUpperCase) {
  // The small Cyrillic letters lie in two separate blocks, so the distance to the capitals
  // differs: 160 - 32 = 128, but 224 - 80 = 144. Using one distance for both would spoil half of
  // the alphabet.
  for (int c = 'a'; c <= 'z'; ++c) EXPECT_EQ(foldUpper(c), c - 32) << c;
  for (int c = 160; c <= 175; ++c) EXPECT_EQ(foldUpper(c), c - 32) << c;  // а-п to А-П
  for (int c = 224; c <= 239; ++c) EXPECT_EQ(foldUpper(c), c - 80) << c;  // р-я to Р-Я
  EXPECT_EQ(foldUpper(0xA0), 0x80);  // а
  EXPECT_EQ(foldUpper(0xEF), 0x9F);  // я
}

TEST(Cp866Fold, EverythingElseIsUnchanged) {
  for (int c = 0; c < 256; ++c) {
    const bool folds = (c >= 'a' && c <= 'z') || (c >= 160 && c <= 175) || (c >= 224 && c <= 239);
    if (!folds) {
      EXPECT_EQ(foldUpper(c), c) << c;
    }
  }
  EXPECT_EQ(foldUpper(241), 241);  // ё stays ё
  EXPECT_EQ(foldUpper(240), 240);  // Ё
}

// Digits and quote marks may continue a name but are not letters. The yo pair lies outside both
// letter blocks and is refused in either role.
TEST(Cp866Classes, LettersOfNamesExcludeYo) {
  EXPECT_TRUE(isNameLetter('&'));
  EXPECT_TRUE(isNameLetter('_'));
  EXPECT_TRUE(isNameLetter(0x80));   // А
  EXPECT_TRUE(isNameLetter(0xAF));   // п
  EXPECT_TRUE(isNameLetter(0xE0));   // р
  EXPECT_TRUE(isNameLetter(0xEF));   // я
  EXPECT_FALSE(isNameLetter(241));   // ё
  EXPECT_FALSE(isNameLetter(240));   // Ё
  EXPECT_FALSE(isNameLetter(0xB0));  // box drawing between п and р
  EXPECT_FALSE(isNameLetter('1'));
  EXPECT_TRUE(isNameCharacter('1'));
  EXPECT_TRUE(isNameCharacter('\''));
  EXPECT_TRUE(isNameCharacter('"'));
  EXPECT_FALSE(isNameCharacter('.'));
  EXPECT_FALSE(isNameCharacter(241));
}

TEST(SameNameTest, ComparesSixFoldedCharacters) {
  EXPECT_TRUE(SameName("Veloci", "VELOCITY"));
  // The names differ in length and case, but both fold to the same first six characters, "VELOCI";
  // the rest is ignored.
  EXPECT_TRUE(SameName("VELOCITY", "velocIT"));
  EXPECT_FALSE(SameName("Veloci", "VELOCX"));
  const std::string lower = utf8ToCp866("скорость");
  const std::string upper = utf8ToCp866("СКОРОС");
  EXPECT_TRUE(SameName(lower, upper));
  // ё does not fold, so it differs from Ё.
  EXPECT_FALSE(SameName(utf8ToCp866("ёж"), utf8ToCp866("ЁЖ")));
}

TEST(SameNameTest, ShortNamesArePaddedWithSpaces) {
  // The shorter name is compared as if filled with blanks up to six, so trailing blanks do not
  // matter, but an extra letter or digit does.
  EXPECT_TRUE(SameName("AB", "ab    "));
  EXPECT_TRUE(SameName("", "      "));
  EXPECT_FALSE(SameName("AB", "ABC"));
  EXPECT_FALSE(SameName("X1", "X"));
}

TEST(Cp866Convert, RussianTextRoundTrips) {
  const std::string utf8 = "Знаменатель равен нулю; Ёлка ёж, Ў №5 ° √ ░▒▓ █ ╬ ┘";
  const std::string cp = utf8ToCp866(utf8);
  // The source text contains no question mark, so finding one would mean that some character had
  // no place in the page.
  EXPECT_EQ(cp.find('?'), std::string::npos);
  EXPECT_EQ(cp866ToUtf8(cp), utf8);
  // Spot checks of the page.
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp866("З")[0]), 0x87);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp866("р")[0]), 0xE0);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp866("ё")[0]), 0xF1);
  EXPECT_EQ(static_cast<unsigned char>(utf8ToCp866("№")[0]), 0xFC);
}

TEST(Cp866Convert, EveryCodeRoundTripsThroughUtf8) {
  std::string all;
  for (int c = 0; c < 256; ++c) all += static_cast<char>(c);
  // This includes the control codes and 0, so the string is built by length and not from a literal
  // that would end at the zero.
  EXPECT_EQ(utf8ToCp866(cp866ToUtf8(all)), all);
}

TEST(Cp866Convert, LowHalfIsPlainAscii) {
  const std::string text = "a\tb\r\n\x01\x7f";
  EXPECT_EQ(cp866ToUtf8(text), text);
  EXPECT_EQ(utf8ToCp866(text), text);
  // The glyph pictures are not text characters.
  EXPECT_EQ(utf8ToCp866("☺⌂"), "??");
}

TEST(Cp866Convert, UnmappableAndMalformedBecomeQuestionMarks) {
  EXPECT_EQ(utf8ToCp866("a€b"), "a?b");     // no euro sign in the page
  EXPECT_EQ(utf8ToCp866("😀"), "?");        // outside the page
  EXPECT_EQ(utf8ToCp866("\xD0"), "?");      // truncated sequence
  // Each byte of a malformed sequence gives its own question mark: two here, three for the
  // surrogate below. Reading resumes right after a bad byte, so the "A" in the last case survives.
  EXPECT_EQ(utf8ToCp866("\xC0\xAF"), "??"); // overlong '/'
  EXPECT_EQ(utf8ToCp866("\xED\xA0\x80"), "???");  // surrogate
  EXPECT_EQ(utf8ToCp866("\xFF" "A"), "?A");
}

TEST(Cp866Glyphs, PicturesOfTheControlCodes) {
  const std::u32string pictures =
      U"☺☻♥♦♣♠•◘○◙♂♀♪♫☼►◄↕‼¶§▬↨↑↓→←∟↔▲▼";
  // Code c is expected at index c - 1, so the loop below may only run when the list has exactly 31
  // pictures.
  ASSERT_EQ(pictures.size(), 31u);
  for (int c = 1; c < 32; ++c) {
    EXPECT_EQ(cp866ToUnicode(c), pictures[c - 1]) << c;
    EXPECT_EQ(unicodeToCp866(pictures[c - 1]), c) << c;
  }
  EXPECT_EQ(cp866ToUnicode(24), U'↑');
  EXPECT_EQ(cp866ToUnicode(27), U'←');
  EXPECT_EQ(cp866ToUnicode(0x7F), U'⌂');
  EXPECT_EQ(unicodeToCp866(U'⌂'), 0x7F);
  EXPECT_EQ(cp866ToUnicode('A'), U'A');
  EXPECT_EQ(cp866ToUnicode(0xFF), U'\u00A0');
  // The line feed character and the picture of code 10 both lead to code 10, so a real control
  // character is accepted as well as its glyph.
  EXPECT_EQ(unicodeToCp866(U'\n'), '\n');
  // -1 means that there is no such code. It cannot be mistaken for a character, as the codes run
  // from 0 to 255.
  EXPECT_EQ(unicodeToCp866(U'€'), -1);
  for (int c = 0; c < 256; ++c) EXPECT_EQ(unicodeToCp866(cp866ToUnicode(c)), c) << c;
}

}  // namespace
}  // namespace velmo
