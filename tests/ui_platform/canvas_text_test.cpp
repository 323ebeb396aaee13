// Text: the code page 866 glyphs, justification, measurement, the
// condensed font.
#include <gtest/gtest.h>

#include "model/core/cp866.h"
#include "tests/ui_platform/canvas_test_support.h"
#include "ui/platform/canvas.h"
#include "ui/platform/font.h"

namespace velmo {
namespace {

using test::picture;

std::string glyphPicture(std::uint8_t code) {
  Canvas c(8, 8);
  c.outTextXY(0, 0, std::string(1, static_cast<char>(code)));
  return picture(c, 0, 0, 7, 7);
}

// The glyphs come from the VGA console font through the code page's
// Unicode table: a Latin letter, Cyrillic letters at both ends of the page
// and the four arrows 24-27.
TEST(CanvasText, GlyphsOfEachScript) {
  EXPECT_EQ(glyphPicture('A'),
            "..FFF...\n"
            ".FF.FF..\n"
            "FF...FF.\n"
            "FFFFFFF.\n"
            "FF...FF.\n"
            "FF...FF.\n"
            "FF...FF.\n"
            "........\n");
  EXPECT_EQ(glyphPicture(static_cast<std::uint8_t>(utf8ToCp866("Ж")[0])),
            "FF.F.FF.\n"
            "FF.F.FF.\n"
            ".FFFFF..\n"
            "...F....\n"
            ".FFFFF..\n"
            "FF.F.FF.\n"
            "FF.F.FF.\n"
            "........\n");
  EXPECT_EQ(glyphPicture(static_cast<std::uint8_t>(utf8ToCp866("я")[0])),
            "........\n"
            "........\n"
            ".FFFFFF.\n"
            "FF...FF.\n"
            ".FFFFFF.\n"
            "..FF.FF.\n"
            "FFF..FF.\n"
            "........\n");
  EXPECT_EQ(glyphPicture(24),  // up
            "...FF...\n"
            "..FFFF..\n"
            ".FFFFFF.\n"
            "...FF...\n"
            "...FF...\n"
            "...FF...\n"
            "...FF...\n"
            "........\n");
  EXPECT_EQ(glyphPicture(25),  // down
            "...FF...\n"
            "...FF...\n"
            "...FF...\n"
            "...FF...\n"
            ".FFFFFF.\n"
            "..FFFF..\n"
            "...FF...\n"
            "........\n");
  EXPECT_EQ(glyphPicture(26),  // right
            "........\n"
            "...FF...\n"
            "....FF..\n"
            "FFFFFFF.\n"
            "....FF..\n"
            "...FF...\n"
            "........\n"
            "........\n");
  EXPECT_EQ(glyphPicture(27),  // left
            "........\n"
            "..FF....\n"
            ".FF.....\n"
            "FFFFFFF.\n"
            ".FF.....\n"
            "..FF....\n"
            "........\n"
            "........\n");
}

// Every printable code has a glyph; the blank and code 0 have none.
TEST(CanvasText, EveryCodeButBlanksHasPixels) {
  const FontGlyphs& font = screenFont();
  for (int c = 1; c < 256; ++c) {
    int bits = 0;
    for (std::uint8_t row : font[static_cast<std::size_t>(c)]) bits += row != 0;
    if (c == ' ' || c == 255) {
      EXPECT_EQ(bits, 0) << c;
    } else {
      EXPECT_GT(bits, 0) << c;
    }
  }
}

TEST(CanvasText, MeasurementInBothFonts) {
  Canvas c(64, 16);
  EXPECT_EQ(c.textWidth("0.00"), 32);
  EXPECT_EQ(c.textWidth(""), 0);
  EXPECT_EQ(c.textHeight("0"), 8);
  c.setFont(FontKind::Condensed);
  EXPECT_EQ(c.textWidth("0.00"), 16);
  EXPECT_EQ(c.textHeight("0"), 8);
}

// Where the text box lands for each justification: the box of "II"
// (16 x 8) placed at 40, 20.
TEST(CanvasText, JustificationPlacesTheTextBox) {
  struct Case {
    TextHorizontal h;
    TextVertical v;
    int left;
    int top;
  };
  const Case cases[] = {
      {TextHorizontal::Left, TextVertical::Top, 40, 20},
      {TextHorizontal::Centre, TextVertical::Top, 32, 20},
      {TextHorizontal::Right, TextVertical::Top, 24, 20},
      {TextHorizontal::Left, TextVertical::Centre, 40, 16},
      {TextHorizontal::Left, TextVertical::Bottom, 40, 12},
      {TextHorizontal::Right, TextVertical::Bottom, 24, 12},
  };
  for (const Case& k : cases) {
    Canvas c(80, 40);
    c.setTextJustify(k.h, k.v);
    c.outTextXY(40, 20, "\xDB\xDB");  // full blocks fill their cells
    Canvas expected(80, 40);
    expected.setFillStyle(FillStyle::Solid, 15);
    expected.bar(k.left, k.top, k.left + 15, k.top + 7);
    EXPECT_EQ(c.pixels(), expected.pixels()) << k.left << "," << k.top;
  }
}

TEST(CanvasText, ClippedPerPixelAndPositionAdvances) {
  Canvas c(20, 12);
  c.setViewport(2, 2, 11, 5);
  c.setColour(9);
  c.outTextXY(-4, -2, "\xDB\xDB");  // canvas columns -2..13, rows 0..7
  EXPECT_EQ(picture(c, 0, 0, 19, 11).substr(0, 21 * 7),
            "....................\n"
            "....................\n"
            "..9999999999........\n"
            "..9999999999........\n"
            "..9999999999........\n"
            "..9999999999........\n"
            "....................\n")
      << picture(c, 0, 0, 19, 11);
  Canvas d(40, 8);
  d.moveTo(2, 0);
  d.outText("ab");
  EXPECT_EQ(d.position(), (Point{18, 0}));
}

TEST(CanvasText, CondensedGlyphsAreHalfWidth) {
  // Columns 0-1, 3, 5-6 and 7 become the four columns; 2 and 4 are dropped.
  EXPECT_EQ(condenseGlyph({0x80, 0x40, 0x20, 0x10, 0x08, 0x04, 0x02, 0x01}),
            (Glyph{0x80, 0x80, 0x00, 0x40, 0x00, 0x20, 0x20, 0x10}));
  // "m" of the VGA font: its three stems become the three columns, and the
  // fourth stays empty as the gap to the next letter.
  EXPECT_EQ(condensedFont()['m'], (Glyph{0x00, 0x00, 0xA0, 0xE0, 0xE0, 0xE0, 0xE0, 0x00}));
  Canvas c(16, 8);
  c.setFont(FontKind::Condensed);
  c.outTextXY(0, 0, "\xDB\xDB\xDB");
  Canvas expected(16, 8);
  expected.setFillStyle(FillStyle::Solid, 15);
  expected.bar(0, 0, 11, 7);
  EXPECT_EQ(c.pixels(), expected.pixels());
}

}  // namespace
}  // namespace velmo
