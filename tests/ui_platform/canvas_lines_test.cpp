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

// Thick lines add the neighbours across the line: above and below for
// mostly horizontal lines, left and right for mostly vertical ones.
TEST(CanvasLines, ThickLinesAreThreePixelsAcross) {
  Canvas c(12, 12);
  c.setLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
  c.setColour(7);
  c.line(1, 2, 8, 2);
  c.line(10, 4, 10, 9);
  EXPECT_EQ(picture(c, 0, 0, 11, 10),
            "............\n"
            ".77777777...\n"
            ".77777777...\n"
            ".77777777...\n"
            ".........777\n"
            ".........777\n"
            ".........777\n"
            ".........777\n"
            ".........777\n"
            ".........777\n"
            "............\n");
}

// The read-out cursor line is drawn in exclusive-or mode and erased by
// drawing it again; so is a rubber-band rectangle, thick or dashed.
TEST(CanvasLines, ExclusiveOrTwiceRestoresThePicture) {
  Canvas c(64, 48);
  c.setFillStyle(FillStyle::Interleave, 9);
  c.bar(0, 0, 63, 47);
  c.setColour(12);
  c.line(3, 40, 60, 5);
  const std::vector<std::uint8_t> before = c.pixels();

  c.setWriteMode(WriteMode::Xor);
  c.setColour(7);
  const auto drawAll = [&] {
    c.setLineStyle(LineStyle::Centre);
    c.line(30, 2, 30, 45);
    c.setLineStyle(LineStyle::User, 0x5555, LineWidth::Thick);
    c.rectangle(5, 5, 50, 30);
    c.setLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
    c.line(0, 0, 63, 47);
    const Point triangle[] = {{10, 10}, {40, 12}, {20, 40}};
    c.drawPolygon(triangle);
  };
  drawAll();
  EXPECT_NE(c.pixels(), before);
  drawAll();
  EXPECT_EQ(c.pixels(), before);
}

// An exclusive-or rectangle writes each outline pixel once, so its corners
// show; a copy rectangle looks the same.
TEST(CanvasLines, XorRectangleShowsItsCorners) {
  Canvas x(8, 6);
  x.setWriteMode(WriteMode::Xor);
  x.setColour(3);
  x.rectangle(1, 1, 5, 4);
  Canvas c(8, 6);
  c.setColour(3);
  c.rectangle(5, 4, 1, 1);
  const char* expected =
      "........\n"
      ".33333..\n"
      ".3...3..\n"
      ".3...3..\n"
      ".33333..\n"
      "........\n";
  EXPECT_EQ(picture(x, 0, 0, 7, 5), expected);
  EXPECT_EQ(picture(c, 0, 0, 7, 5), expected);
}

TEST(CanvasLines, ClippedAtTheViewportEdgeWithTheOriginMoved) {
  Canvas c(20, 10);
  c.setViewport(5, 2, 9, 6);
  c.setColour(15);
  c.line(-10, 0, 30, 0);  // viewport row 0 = canvas row 2
  c.line(2, -5, 2, 50);   // viewport column 2 = canvas column 7
  c.putPixel(4, 4, 14);   // the viewport's bottom-right corner
  c.putPixel(5, 4, 14);   // just outside
  EXPECT_EQ(picture(c, 0, 0, 19, 9),
            "....................\n"
            "....................\n"
            ".....FFFFF..........\n"
            ".......F............\n"
            ".......F............\n"
            ".......F............\n"
            ".......F.E..........\n"
            "....................\n"
            "....................\n"
            "....................\n");
  // Without clipping only the canvas limits drawing.
  c.setViewport(5, 2, 9, 6, false);
  c.line(-10, 7, 30, 7);
  EXPECT_EQ(picture(c, 0, 9, 19, 9), "FFFFFFFFFFFFFFFFFFFF\n");
}

// A line to a point far outside is clipped without walking its length, and
// the visible part keeps its pattern phase and raster.
TEST(CanvasLines, FarAwayEndPointsKeepTheRasterAndPattern) {
  Canvas near(32, 4);
  near.setLineStyle(LineStyle::Dotted);
  near.line(-1000, 1, 1000, 1);
  Canvas reference(32, 4);
  reference.setLineStyle(LineStyle::Dotted);
  reference.setViewport(0, 0, 31, 3);
  reference.line(-1000, 1, 1000, 1);
  EXPECT_EQ(picture(near, 0, 0, 31, 3), picture(reference, 0, 0, 31, 3));
  // -1000 is 1000 pixels before column 0: 1000 mod 4 = 0, so column 0 starts a pair.
  EXPECT_EQ(picture(near, 0, 1, 7, 1), "FF..FF..\n");

  Canvas far(64, 64);
  far.line(2000000000, 2000000000, -2000000000, -2000000000);
  int set = 0;
  for (int i = 0; i < 64; ++i) set += far.row(i)[i] == 15;
  EXPECT_EQ(set, 64);
  EXPECT_EQ(test::countSet(far), 64);
}

TEST(CanvasLines, LineToMovesTheCurrentPosition) {
  Canvas c(8, 8);
  c.moveTo(1, 1);
  c.lineTo(5, 1);
  c.lineTo(5, 4);
  EXPECT_EQ(c.position(), (Point{5, 4}));
  EXPECT_EQ(picture(c, 0, 0, 6, 5),
            ".......\n"
            ".FFFFF.\n"
            ".....F.\n"
            ".....F.\n"
            ".....F.\n"
            ".......\n");
}

TEST(CanvasLines, DegenerateFiguresDrawTheirPoint) {
  Canvas c(6, 6);
  const Point same[] = {{2, 3}, {2, 3}, {2, 3}};
  c.drawPolygon(same);
  c.rectangle(4, 1, 4, 1);
  c.line(0, 0, 0, 0);
  EXPECT_EQ(picture(c, 0, 0, 5, 4),
            "F.....\n"
            "....F.\n"
            "......\n"
            "..F...\n"
            "......\n");
  c.drawPolygon(std::span<const Point>());  // nothing to draw
  c.fillPolygon(std::span<const Point>());
  EXPECT_EQ(test::countSet(c), 3);
}

}  // namespace
}  // namespace velmo
