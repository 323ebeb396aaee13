// Lines: patterns, widths, exclusive-or, clipping.
#include <gtest/gtest.h>

#include "tests/ui_platform/canvas_test_support.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

using test::picture;

TEST(CanvasLines, SolidLineCoversBothEndsOnTheBresenhamRaster) {
  Canvas c(16, 8);
  c.setColour(colour::kWhite);
  c.line(0, 0, 7, 3);
  EXPECT_EQ(picture(c, 0, 0, 8, 4),
            "FF.......\n"
            "..FF.....\n"
            "....FF...\n"
            "......FF.\n"
            ".........\n");
}

// The dotted grid pattern 0x8888 draws every fourth pixel, from the first.
TEST(CanvasLines, UserPatternPositionsStartAtTheFirstPoint) {
  Canvas c(24, 4);
  c.setColour(7);
  c.setLineStyle(LineStyle::User, 0x8888);
  c.line(1, 1, 20, 1);
  EXPECT_EQ(picture(c, 0, 1, 21, 1), ".7...7...7...7...7....\n");
  // Drawn from the other end the dots start at that end.
  Canvas d(24, 4);
  d.setColour(7);
  d.setLineStyle(LineStyle::User, 0x8888);
  d.line(20, 1, 1, 1);
  EXPECT_EQ(picture(d, 0, 1, 21, 1), "....7...7...7...7...7.\n");
}

TEST(CanvasLines, PredefinedStylesFollowTheirPatterns) {
  struct Case {
    LineStyle style;
    const char* row;
  };
  // Bit 15 first: 0xCCCC = 1100..., 0xFC78 = 111111000111100 0, 0xF8F8 = 11111000...
  const Case cases[] = {
      {LineStyle::Solid, "FFFFFFFFFFFFFFFF\n"},
      {LineStyle::Dotted, "FF..FF..FF..FF..\n"},
      {LineStyle::Centre, "FFFFFF...FFFF...\n"},
      {LineStyle::Dashed, "FFFFF...FFFFF...\n"},
  };
  for (const Case& k : cases) {
    Canvas c(16, 1);
    c.setLineStyle(k.style);
    c.line(0, 0, 15, 0);
    EXPECT_EQ(picture(c, 0, 0, 15, 0), k.row) << static_cast<int>(k.style);
  }
}

}  // namespace
}  // namespace velmo
