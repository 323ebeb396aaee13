/*
 * Checks the arithmetic that places windows, using plain rectangles and no running program:
 * tiling, cascading, limiting a drag and choosing a window number. Most expected values are worked
 * out by hand for areas 640 wide and 448 high.
 */
#include "ui/toolkit/window_layout.h"

#include <gtest/gtest.h>

#include <set>

namespace velmo {
namespace {

TEST(WindowLayout, TileCellsCoverTheAreaWithoutOverlap) {
  const TRect area(0, 16, 640, 464);
  struct Case {
    int count;
    std::vector<TRect> expected;  // hand-computed grid cells, column by column
  };
  // With 3 windows the odd one goes to the last column: one cell on the left at full height, two
  // on the right of 448 / 2 = 224 rows each.
  const std::vector<Case> cases = {
      {1, {TRect(0, 16, 640, 464)}},
      {2, {TRect(0, 16, 320, 464), TRect(320, 16, 640, 464)}},
      {3, {TRect(0, 16, 320, 464), TRect(320, 16, 640, 240), TRect(320, 240, 640, 464)}},
      {4, {TRect(0, 16, 320, 240), TRect(0, 240, 320, 464), TRect(320, 16, 640, 240),
           TRect(320, 240, 640, 464)}},
  };
  for (const auto& c : cases) EXPECT_EQ(tileRects(area, c.count), c.expected) << c.count;
  // For counts without a hand-made list, two properties stand in: no two cells overlap, and their
  // areas add up to the whole, so no row or column is lost to rounding.
  for (int n = 1; n <= 16; ++n) {
    const auto cells = tileRects(area, n);
    ASSERT_EQ(static_cast<int>(cells.size()), n);
    long total = 0;
    for (std::size_t i = 0; i < cells.size(); ++i) {
      total += long(cells[i].width()) * cells[i].height();
      for (std::size_t j = i + 1; j < cells.size(); ++j) {
        TRect both = cells[i];
        EXPECT_TRUE(both.intersect(cells[j]).isEmpty()) << n;
      }
    }
    EXPECT_EQ(total, long(area.width()) * area.height()) << n;
  }
  EXPECT_TRUE(tileRects(area, 0).empty());
}

TEST(WindowLayout, CascadeStepsAndShrinksTheStepWhenCrowded) {
  const TRect area(0, 0, 640, 448);
  // The third window has moved two steps, to (16, 30), so the normal step is 8 columns and 15
  // rows. The far corner stays put, and each window is smaller than the one before.
  const auto three = cascadeRects(area, 3, {100, 60});
  EXPECT_EQ(three[0], TRect(0, 0, 640, 448));
  EXPECT_EQ(three[2], TRect(16, 30, 640, 448));
  // At the normal step the last of 41 windows would start at row 600, below the area. With 9 rows
  // it starts at 360 and keeps 88 rows, above the minimum of 60.
  const auto many = cascadeRects(area, 41, {100, 60});
  // 40 steps must fit in 448 - 60 = 388 rows: a step of 9 rows.
  EXPECT_EQ(many[40].a.y, 360);
  EXPECT_GE(many[40].height(), 60);
}

TEST(WindowLayout, DragLimits) {
  const TRect limits(0, 16, 640, 464);
  const TPoint minSize{80, 40};
  const TPoint maxSize{640, 448};
  struct Case {
    TRect bounds;
    TPoint delta;
    DragMode mode;
    TRect expected;
  };
  // A move keeps the size and stops at the limits: 900 down puts the bottom at 464 and so the top
  // at 364. A resize holds the top left corner: 200 by 100 changed by (-150, -90) would be 50 by
  // 10, and the minimum makes it 80 by 40.
  const std::vector<Case> cases = {
      {TRect(100, 100, 300, 200), {8, 0}, DragMode::Move, TRect(108, 100, 308, 200)},
      {TRect(100, 100, 300, 200), {-500, 0}, DragMode::Move, TRect(0, 100, 200, 200)},
      {TRect(100, 100, 300, 200), {0, 900}, DragMode::Move, TRect(100, 364, 300, 464)},
      {TRect(100, 100, 300, 200), {0, -90}, DragMode::Move, TRect(100, 16, 300, 116)},
      {TRect(100, 100, 300, 200), {-150, -90}, DragMode::Resize, TRect(100, 100, 180, 140)},
      {TRect(100, 100, 300, 200), {900, 900}, DragMode::Resize, TRect(100, 100, 640, 464)},
      {TRect(100, 100, 300, 200), {16, 8}, DragMode::Resize, TRect(100, 100, 316, 208)},
      // A window of the limits' size moves, by at most half its size.
      {TRect(0, 16, 640, 464), {8, 0}, DragMode::Move, TRect(8, 16, 648, 464)},
      {TRect(0, 16, 640, 464), {-900, -8}, DragMode::Move, TRect(-320, 8, 320, 456)},
      {TRect(0, 16, 640, 200), {0, 8}, DragMode::Move, TRect(0, 24, 640, 208)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(dragRect(c.bounds, c.delta, c.mode, limits, minSize, maxSize), c.expected)
        << c.bounds << " by " << c.delta;
}

TEST(WindowLayout, LowestFreeNumber) {
  const std::set<int> used = {1, 2, 4};
  EXPECT_EQ(lowestFreeNumber([&](int n) { return used.count(n) > 0; }), 3);
  EXPECT_EQ(lowestFreeNumber([](int) { return false; }), 1);
  // Numbers start at 1, so 0 can mean that none up to the given limit of 9 is free.
  EXPECT_EQ(lowestFreeNumber([](int) { return true; }, 9), 0);
}

}  // namespace
}  // namespace velmo
