// Bars and polygons with fill patterns.
#include <gtest/gtest.h>

#include "tests/ui_platform/canvas_test_support.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

using test::picture;

// The desktop's brick pattern, in colour 12 on background 8; the pattern is
// aligned to the canvas, so a bar starting at x = 3 shows columns 3.. of it
// (247 = 11110111: canvas columns 4 and 12 are mortar; 127 = 01111111: column 8).
TEST(CanvasFill, UserPatternBrickRowsOnTheBackgroundColour) {
  Canvas c(16, 10);
  c.setBackgroundColour(8);
  c.setFillPattern({0, 247, 247, 247, 0, 127, 127, 127}, 12);
  c.bar(3, 0, 12, 8);
  EXPECT_EQ(picture(c, 0, 0, 15, 9),
            "...8888888888...\n"
            "...C8CCCCCCC8...\n"
            "...C8CCCCCCC8...\n"
            "...C8CCCCCCC8...\n"
            "...8888888888...\n"
            "...CCCCC8CCCC...\n"
            "...CCCCC8CCCC...\n"
            "...CCCCC8CCCC...\n"
            "...8888888888...\n"
            "................\n");
}

TEST(CanvasFill, PredefinedPatterns) {
  Canvas c(8, 4);
  c.setFillStyle(FillStyle::CloseDot, 5);
  c.bar(0, 0, 7, 3);
  EXPECT_EQ(picture(c, 0, 0, 7, 3),
            "5...5...\n"
            "........\n"
            "..5...5.\n"
            "........\n");
  c.setFillStyle(FillStyle::Empty, 5);
  c.setBackgroundColour(1);
  c.bar(7, 3, 0, 0);  // corners in any order
  EXPECT_EQ(picture(c, 0, 0, 7, 3), "11111111\n11111111\n11111111\n11111111\n");
}

TEST(CanvasFill, BarIsClippedToTheViewport) {
  Canvas c(10, 6);
  c.setViewport(2, 1, 6, 4);
  c.setFillStyle(FillStyle::Solid, 4);
  c.bar(-100, -100, 100, 2);
  EXPECT_EQ(picture(c, 0, 0, 9, 5),
            "..........\n"
            "..44444...\n"
            "..44444...\n"
            "..44444...\n"
            "..........\n"
            "..........\n");
  c.setBackgroundColour(0);
  c.clearViewport();
  EXPECT_EQ(test::countSet(c), 0);
}

// A filled polygon covers its inside and its outline's pixels, no more: a
// filled triangle and its outline drawn over it in another colour leave no
// fill colour outside the outline.
TEST(CanvasFill, PolygonCoversInsideAndBoundary) {
  Canvas c(12, 10);
  const Point triangle[] = {{1, 1}, {10, 1}, {1, 8}};
  c.setFillStyle(FillStyle::Solid, 2);
  c.fillPolygon(triangle);
  EXPECT_EQ(picture(c, 0, 0, 11, 9),
            "............\n"
            ".2222222222.\n"
            ".222222222..\n"
            ".22222222...\n"
            ".222222.....\n"
            ".22222......\n"
            ".2222.......\n"
            ".22.........\n"
            ".2..........\n"
            "............\n");
  Canvas outline(12, 10);
  outline.setColour(2);
  outline.drawPolygon(triangle);
  // Every outline pixel is part of the fill.
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 12; ++x) {
      if (outline.row(y)[x] != 0) {
        EXPECT_EQ(c.row(y)[x], 2) << x << "," << y;
      }
    }
  }
}

TEST(CanvasFill, RectangularPolygonEqualsBarAndPatternIsShared) {
  Canvas a(16, 16);
  Canvas b(16, 16);
  a.setFillStyle(FillStyle::Hatch, 3);
  b.setFillStyle(FillStyle::Hatch, 3);
  const Point square[] = {{2, 3}, {12, 3}, {12, 13}, {2, 13}};
  a.fillPolygon(square);
  b.bar(2, 3, 12, 13);
  EXPECT_EQ(a.pixels(), b.pixels());
}

// Self-intersecting outlines fill by the even-odd rule: the centre of a
// five-pointed star stays empty.
TEST(CanvasFill, StarFillsByEvenOdd) {
  Canvas c(41, 41);
  const Point star[] = {{20, 0}, {32, 38}, {0, 14}, {40, 14}, {8, 38}};
  c.setFillStyle(FillStyle::Solid, 1);
  c.fillPolygon(star);
  EXPECT_EQ(c.getPixel(20, 22), 0);  // the pentagon in the middle
  EXPECT_EQ(c.getPixel(20, 6), 1);   // the top point
  EXPECT_EQ(c.getPixel(4, 15), 1);   // the left point
}

}  // namespace
}  // namespace velmo
