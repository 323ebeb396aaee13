// Canvas basics: sizes of the screen modes, colour reduction, state, and
// copying between canvases as window composition does.
#include "ui/platform/canvas.h"

#include <gtest/gtest.h>

#include "tests/ui_platform/canvas_test_support.h"

namespace velmo {
namespace {

using test::picture;

TEST(Canvas, EveryScreenModeGivesItsSizeAndColours) {
  struct Case {
    int index, width, height, colours;
  };
  const Case cases[] = {{0, 640, 480, 16},  {1, 640, 350, 16},   {2, 640, 400, 256},
                        {3, 640, 480, 256}, {4, 800, 600, 256},  {5, 1024, 768, 256},
                        {6, 640, 200, 16}};
  for (const Case& c : cases) {
    const auto mode = screenMode(c.index);
    ASSERT_TRUE(mode) << c.index;
    const Canvas canvas(*mode);
    EXPECT_EQ(canvas.width(), c.width);
    EXPECT_EQ(canvas.height(), c.height);
    EXPECT_EQ(canvas.colourCount(), c.colours);
    EXPECT_EQ(canvas.viewport(), (Viewport{0, 0, c.width - 1, c.height - 1, true}));
  }
  EXPECT_FALSE(screenMode(-1));
  EXPECT_FALSE(screenMode(7));
}

TEST(Canvas, ColoursAreReducedToThePalette) {
  Canvas sixteen(4, 1, 16);
  sixteen.setColour(0x1F);
  EXPECT_EQ(sixteen.colour(), 15);
  sixteen.putPixel(0, 0, 0xF4);
  EXPECT_EQ(sixteen.getPixel(0, 0), 4);
  Canvas many(4, 1, 256);
  many.setColour(0x1F);
  many.line(0, 0, 3, 0);
  many.setWriteMode(WriteMode::Xor);
  many.setColour(0xF0);
  many.line(1, 0, 2, 0);
  EXPECT_EQ(many.getPixel(0, 0), 0x1F);
  EXPECT_EQ(many.getPixel(1, 0), 0xEF);
  // The standard colours sit in the first 16 entries of both palettes.
  EXPECT_EQ(sixteen.palette()[14], (Rgb{0xFF, 0xFF, 0x55}));
  EXPECT_EQ(many.palette()[14], (Rgb{0xFF, 0xFF, 0x55}));
}

TEST(Canvas, StateIsSavedAndRestored) {
  Canvas c(100, 100);
  const DrawState initial = c.state();
  c.setViewport(10, 10, 50, 50, false);
  c.setColour(3);
  c.setLineStyle(LineStyle::Dashed, 0, LineWidth::Thick);
  c.setFillStyle(FillStyle::Hatch, 6);
  c.setTextJustify(TextHorizontal::Right, TextVertical::Bottom);
  c.setFont(FontKind::Condensed);
  c.moveTo(7, 8);
  const DrawState changed = c.state();
  c.setState(initial);
  EXPECT_EQ(c.viewport(), initial.viewport);
  EXPECT_EQ(c.colour(), 15);
  EXPECT_EQ(c.state().lineStyle, LineStyle::Solid);
  c.setState(changed);
  EXPECT_EQ(c.viewport(), (Viewport{10, 10, 50, 50, false}));
  EXPECT_EQ(c.position(), (Point{7, 8}));
  EXPECT_EQ(c.state().fillStyle, FillStyle::Hatch);
}

// A view partly off the canvas keeps its origin; only what falls on the
// canvas is drawn.
TEST(Canvas, ViewportPartlyOffTheCanvasKeepsItsOrigin) {
  Canvas c(6, 4);
  c.setViewport(-3, -1, 3, 8);
  EXPECT_EQ(c.viewport(), (Viewport{-3, -1, 3, 8, true}));
  c.setFillStyle(FillStyle::Solid, 6);
  c.bar(0, 0, 100, 100);  // canvas from -3, -1
  c.setColour(2);
  c.line(3, 1, 3, 1);  // canvas 0, 0
  EXPECT_EQ(test::picture(c, 0, 0, 5, 3),
            "2666..\n"
            "6666..\n"
            "6666..\n"
            "6666..\n");
  EXPECT_EQ(c.getPixel(4, 2), 6);
  c.setBackgroundColour(1);
  c.clearViewport();
  EXPECT_EQ(test::picture(c, 0, 0, 5, 0), "1111..\n");
  // Wholly off the canvas: nothing is drawn anywhere.
  c.setViewport(10, 10, 20, 20);
  c.bar(0, 0, 5, 5);
  c.outTextXY(0, 0, "A");
  c.clearViewport();
  c.setViewport(0, 0, 5, 3);
  EXPECT_EQ(test::picture(c, 0, 0, 5, 3),
            "1111..\n"
            "1111..\n"
            "1111..\n"
            "1111..\n");
}

TEST(Canvas, CopyFromClipsAtBothEnds) {
  Canvas window(4, 3);
  window.setFillStyle(FillStyle::Solid, 9);
  window.bar(0, 0, 3, 2);
  window.putPixel(0, 0, 14);
  Canvas screen(8, 6);
  screen.setViewport(1, 1, 6, 4);
  // Placed so that its last column and row fall outside the viewport.
  screen.copyFrom(window, 0, 0, 4, 3, 3, 2);
  // A source rectangle reaching left of the source is moved along.
  screen.copyFrom(window, -2, 0, 3, 1, 0, 0);
  EXPECT_EQ(picture(screen, 0, 0, 7, 5),
            "........\n"
            "...E....\n"
            "........\n"
            "....E99.\n"
            "....999.\n"
            "........\n");
}

TEST(Canvas, CopyingIntoSixteenColoursReducesIndices) {
  Canvas many(2, 1, 256);
  many.putPixel(0, 0, 0x3C);
  many.putPixel(1, 0, 0x07);
  Canvas sixteen(2, 1, 16);
  sixteen.copyFrom(many, 0, 0, 2, 1, 0, 0);
  EXPECT_EQ(sixteen.getPixel(0, 0), 0x0C);
  EXPECT_EQ(sixteen.getPixel(1, 0), 0x07);
}

TEST(Canvas, ClearUsesTheBackgroundColour) {
  Canvas c(3, 2);
  c.setViewport(1, 0, 1, 1);
  c.setBackgroundColour(2);
  c.clear();
  EXPECT_EQ(picture(c, 0, 0, 2, 1), "222\n222\n");
  c.setBackgroundColour(5);
  c.clearViewport();
  EXPECT_EQ(picture(c, 0, 0, 2, 1), "252\n252\n");
}

}  // namespace
}  // namespace velmo
