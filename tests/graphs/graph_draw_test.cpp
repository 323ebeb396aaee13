#include "graphs/graph_draw.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "graphs/graph_view.h"
#include "graphs/nice_scale.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

// A 640×480 canvas and a view to draw on it.
class DrawFixture : public testing::Test {
 protected:
  TGraphView& make(int curves, std::uint8_t order) {
    view = std::make_unique<TGraphView>(budget, curves, order);
    return *view;
  }
  void append(double t, std::vector<float> values) { ASSERT_TRUE(view->AppendSample(t, values)); }

  std::uint8_t at(int x, int y) const { return canvas.getPixel(x, y); }
  // Where a time (or horizontal value) and a value of a curve lie on the
  // picture just drawn.
  int px(double h) const {
    return static_cast<int>(std::lround(
        view->Plot.Left + (h / view->Settings().DisplayScale[0] - view->Shown[0].Min) * view->PixelScale[0]));
  }
  int py(double value, int curve) const {
    const double scaled = value / view->Settings().DisplayScale[static_cast<std::size_t>(curve) + 1];
    return static_cast<int>(std::lround(view->Plot.Bottom - (scaled - view->Shown[1].Min) * view->PixelScale[1]));
  }
  int count(std::uint8_t colour, int left, int top, int right, int bottom) const {
    int n = 0;
    for (int y = top; y <= bottom; ++y) {
      for (int x = left; x <= right; ++x) n += canvas.getPixel(x, y) == colour;
    }
    return n;
  }
  int count(std::uint8_t colour) const { return count(colour, 0, 0, canvas.width() - 1, canvas.height() - 1); }

  // The text stands at x, y (top left) in the colour: its glyph pixels have
  // the colour and no other pixel of its cells does.
  bool textAt(int x, int y, const std::string& text, std::uint8_t colour) const {
    Canvas expected(canvas.width(), canvas.height());
    expected.setColour(colour);
    expected.outTextXY(x, y, text);
    const int right = x + expected.textWidth(text) - 1;
    for (int py = y; py < y + 8; ++py) {
      for (int px = x; px <= right; ++px) {
        if ((expected.getPixel(px, py) == colour) != (canvas.getPixel(px, py) == colour)) return false;
      }
    }
    return true;
  }

  MemoryBudget budget;
  Canvas canvas{640, 480};
  std::unique_ptr<TGraphView> view;
};

float missing() { return MissingValue(); }

// Plot of a 640×480 Time or Track view without title, with a legend of two
// curves: left 640·0.07 = 44, right 640·0.97 = 620, top 480·0.02 = 9,
// bottom 480·0.9 = 432 (the legend would allow 480 - (10·3 + 10) = 440).
constexpr int kLeft = 44, kRight = 620, kTop = 9, kBottom = 432;

TEST_F(DrawFixture, TimeGraphLaysOutGridAxesCurvesAndLegend) {
  TGraphView& v = make(2, kOrderTime);
  v.SetCurveLegend(0, "u");
  v.SetCurveLegend(1, "y");
  for (int k = 0; k <= 10; ++k) append(k / 10.0, {static_cast<float>(2 * k / 10.0 - 1), 0.5f});
  ASSERT_EQ(DrawGraph(v, canvas), DrawOutcome::Rebuilt);

  EXPECT_EQ(v.Plot.Left, kLeft);
  EXPECT_EQ(v.Plot.Top, kTop);
  EXPECT_EQ(v.Plot.Right, kRight);
  EXPECT_EQ(v.Plot.Bottom, kBottom);
  // Time 0..1 in steps of 0.1 (16 divisions at most across 576 pixels).
  EXPECT_FLOAT_EQ(v.Shown[0].Min, 0);
  EXPECT_NEAR(v.Shown[0].Max, 1, 1e-6);
  EXPECT_EQ(v.ShownDivisions[0], 10);
  // Curve 0 spans -1..1, curve 1 the empty 0.5 widened to 0.5..1.5; their
  // union -1..1.5 in steps of 0.2 becomes -1..1.6.
  EXPECT_NEAR(v.Shown[1].Min, -1, 1e-6);
  EXPECT_NEAR(v.Shown[1].Max, 1.6, 1e-6);
  EXPECT_EQ(v.ShownDivisions[1], 13);
  // Curve 1 still fits the axis twice as large: factor 0.5.
  EXPECT_EQ(v.Settings().DisplayScale[1], 1.0f);
  EXPECT_EQ(v.Settings().DisplayScale[2], 0.5f);

  // The horizontal axis through 0: 432 - round(423 / 2.6 · 1) = 269, three
  // pixels thick; the vertical one on the plot's left edge.
  for (int y : {268, 269, 270}) EXPECT_EQ(at(500, y), 7) << y;
  EXPECT_EQ(at(500, 271), 0);
  for (int x : {43, 44, 45}) EXPECT_EQ(at(x, 50), 7) << x;

  // The first vertical grid line at 44 + round(57.6) = 102, one dot every
  // four pixels from the top.
  for (int y = kTop; y < kTop + 40; ++y) EXPECT_EQ(at(102, y), (y - kTop) % 4 == 0 ? 7 : 0) << y;

  // Curve 0 in colour 15 crosses the axis at t = 0.5 (x = 44 + 288); curve 1
  // in colour 14, drawn at 0.5 / 0.5 = 1: y = 432 - round(2 · 162.69) = 107.
  EXPECT_EQ(at(332, 269), 15);
  EXPECT_EQ(at(400, 107), 14);
  EXPECT_EQ(at(kLeft + 1, 107), 14);

  // Legend lines at bottom + 17 and bottom + 27, from x = 152.
  EXPECT_TRUE(textAt(152, kBottom + 17, "1x       1 u", 15));
  EXPECT_TRUE(textAt(152, kBottom + 27, "2x     0.5 y", 14));
  // Tick labels: "0.0" centred under x = 44, "1.6" right-aligned at 40.
  EXPECT_TRUE(textAt(44 - 16, kBottom + 5, " 0.0", 7));
  EXPECT_TRUE(textAt(40 - 32, kTop - 4, " 1.6", 7));
}

TEST_F(DrawFixture, TrackGraphOfThreeCurvesDrawsOnePair) {
  TGraphView& v = make(3, kOrderTrack);
  for (int k = 0; k <= 20; ++k) {
    const float t = static_cast<float>(k) / 20;
    append(t, {t, t * t, 5.0f});
  }
  DrawGraph(v, canvas);
  EXPECT_EQ(v.Settings().CurveVisible[0], 1);
  EXPECT_EQ(v.Settings().CurveVisible[1], 1);
  EXPECT_EQ(v.Settings().CurveVisible[2], 0);
  EXPECT_GT(count(15, kLeft, kTop, kRight, kBottom), 100);
  EXPECT_EQ(count(14), 0);
  // One legend line: the vertical curve's number, its factor and the
  // horizontal curve's legend in brackets.
  const int textBottom = 480 - ((8 + 2) * (2 + 1) + 10);
  EXPECT_LE(v.Plot.Bottom, textBottom);
  EXPECT_TRUE(textAt(152, v.Plot.Bottom + 17, "1x       1 ()", 15));
  EXPECT_EQ(count(15, 0, v.Plot.Bottom + 27, 639, 479), 0);
}

TEST_F(DrawFixture, TrackHorizontalFactorIsShownAsTheXFactor) {
  TGraphView& v = make(2, kOrderTrack);
  for (int k = 0; k <= 12; ++k) append(k, {1000.0f * static_cast<float>(k), static_cast<float>(k)});
  DrawGraph(v, canvas);
  EXPECT_EQ(v.Settings().DisplayScale[0], 10000.0f);
  EXPECT_LE(v.Shown[0].Max, 1.3f);
  EXPECT_GE(v.Shown[0].Max, 1.2f);
  const std::string factor = "(x10000)";
  EXPECT_TRUE(textAt(640 - 4 - 8 * static_cast<int>(factor.size()), v.Plot.Bottom + 14, factor, 7));
}

TEST_F(DrawFixture, ConstantHorizontalWithAxesOffGetsAUnitRange) {
  TGraphView& v = make(2, kOrderTrack);
  v.Settings().AxesFlags = kAxesOff;
  for (int k = 0; k < 4; ++k) append(k, {5.0f, static_cast<float>(k)});
  DrawGraph(v, canvas);
  float high = 6, low = 5, step = 0;
  int divisions = 0;
  NiceScale(4, 16, high, low, step, divisions);
  EXPECT_EQ(v.Settings().DisplayScale[0], 1.0f);
  EXPECT_EQ(v.Shown[0].Min, low);
  EXPECT_EQ(v.Shown[0].Max, high);
  EXPECT_EQ(v.Shown[0].Step, step);
  EXPECT_EQ(v.ShownDivisions[0], divisions);
  // No axis lines: the thick rows of a zero axis are absent.
  EXPECT_EQ(count(7, kLeft + 1, kBottom - 2, kRight - 1, kBottom - 2), 0);
}

TEST_F(DrawFixture, IzometrDrawsItsAxisCrossAndLetters) {
  TGraphView& v = make(3, kOrderIzometr);
  for (int k = 0; k <= 10; ++k) {
    const float t = static_cast<float>(k);
    append(k, {t, 10 - t, t / 2});
  }
  DrawGraph(v, canvas);
  // Layout of Izometr: left 640·0.03 = 19, right 620, top 480·0.05 = 24,
  // bottom min(480·0.88 = 422, 480 - (10·4 + 10) = 430) = 422.
  EXPECT_EQ(v.Plot.Left, 19);
  EXPECT_EQ(v.Plot.Right, 620);
  EXPECT_EQ(v.Plot.Top, 24);
  EXPECT_EQ(v.Plot.Bottom, 422);
  // Ranges 0..10, 0..10, 0..5 (same scale on all axes: no round bounds):
  // origin y = 24 + round((5/5 + 0)/2 · 398) = 223, origin x = 19 +
  // round((10/10 + 0)/2 · 601) = 320.
  EXPECT_EQ(v.OriginX, 320);
  EXPECT_EQ(v.OriginY, 223);
  const int ox = v.OriginX, oy = v.OriginY;
  EXPECT_EQ(at(ox, v.Plot.Top - 8), 7);      // depth axis up
  EXPECT_EQ(at(v.Plot.Right + 8, oy), 7);    // vertical-quantity axis right
  const int m = static_cast<int>(std::min(v.Plot.Bottom - oy, ox - v.Plot.Left) * 0.707 + 9);
  EXPECT_EQ(at(ox - m, oy + m), 7);          // horizontal quantity, oblique
  EXPECT_EQ(at(ox - m + 8, oy + m - 5), 7);  // its arrow head
  EXPECT_TRUE(textAt(ox + 8, v.Plot.Top - 8, "Z", 7));
  EXPECT_TRUE(textAt(v.Plot.Right + 5, oy + 8, "Y", 7));
  EXPECT_TRUE(textAt(ox - m + 3, oy + m + 5, "X", 7));
  // The curve and its legend "1: " + legend.
  EXPECT_GT(count(15, v.Plot.Left, v.Plot.Top, v.Plot.Right, v.Plot.Bottom), 20);
  EXPECT_TRUE(textAt(152, v.Plot.Bottom + 17, "1: ", 15));
  // No grid in Izometr: no dotted lines, so colour 7 only on the axes.
  EXPECT_EQ(count(7, v.Plot.Left, v.Plot.Top, ox - 4, oy - 2), 0);
}

TEST_F(DrawFixture, AcsonometrDrawsLayoutAndLegendButNoCurves) {
  TGraphView& v = make(3, kOrderAcsonometr);
  v.SetCurveLegend(2, "z");
  for (int k = 0; k <= 10; ++k) append(k, {static_cast<float>(k), 1.0f, 2.0f});
  ASSERT_EQ(DrawGraph(v, canvas), DrawOutcome::Rebuilt);
  EXPECT_EQ(count(15, v.Plot.Left, 0, v.Plot.Right, v.Plot.Bottom), 0);
  EXPECT_EQ(count(7), 0);
  EXPECT_TRUE(textAt(152, v.Plot.Bottom + 17, "1: z", 15));
}

// Values 1, 1, 0, 1, 1 at t = 0..4 with the zero-gap flags, beside a curve
// that stays at -1.
class ZeroGap : public DrawFixture {
 protected:
  void draw(std::uint8_t flags) {
    TGraphView& v = make(2, kOrderTime);
    v.Settings().AxesFlags = flags;
    for (int k = 0; k < 5; ++k) append(k, {k == 2 ? 0.0f : 1.0f, -1.0f});
    DrawGraph(v, canvas);
  }
  int x(int k) const { return px(k); }
  int y(float value, int curve) const { return py(value, curve); }
};

TEST_F(ZeroGap, WithoutFlagsTheLineGoesThroughTheZero) {
  draw(0);
  EXPECT_EQ(at(x(2), y(0, 0)), 15);
  EXPECT_NE(at(x(2), y(1, 0)), 15);
}

TEST_F(ZeroGap, BitOneBridgesTheZero) {
  draw(kZeroGapBridged);
  EXPECT_NE(at(x(2), y(0, 0)), 15);
  for (int px = x(1); px <= x(3); ++px) EXPECT_EQ(at(px, y(1, 0)), 15) << px;
}

TEST_F(ZeroGap, BitTwoBreaksTheLineAtTheZero) {
  draw(kZeroGapBroken);
  EXPECT_NE(at(x(2), y(0, 0)), 15);
  EXPECT_EQ(at(x(1), y(1, 0)), 15);
  EXPECT_EQ(at(x(3), y(1, 0)), 15);
  EXPECT_EQ(count(15, x(1) + 1, y(1, 0), x(3) - 1, y(1, 0)), 0);
  // The other curve's line is not broken.
  EXPECT_EQ(count(14, x(0), y(-1, 1), x(4), y(-1, 1)), x(4) - x(0) + 1);
  // The zero does not pull the curve's range down to 0.
  EXPECT_EQ(view->Settings().CurveMin[0], 1.0f);
}

TEST_F(DrawFixture, MissingValuesAreBridged) {
  TGraphView& v = make(1, kOrderTime);
  for (int k = 0; k < 5; ++k) append(k, {k == 2 ? missing() : 1.0f});
  DrawGraph(v, canvas);
  const int row = py(1, 0);
  const int x1 = px(1);
  const int x3 = px(3);
  EXPECT_EQ(count(15, x1, row, x3, row), x3 - x1 + 1);
}

TEST_F(DrawFixture, OneSampleDrawsSinglePoints) {
  TGraphView& v = make(2, kOrderTime);
  v.Settings().AxesFlags = kAxesOff;
  append(0, {1.0f, 5.0f});
  DrawGraph(v, canvas);
  EXPECT_EQ(count(15, v.Plot.Left, v.Plot.Top, v.Plot.Right, v.Plot.Bottom), 1);
  EXPECT_EQ(count(14, v.Plot.Left, v.Plot.Top, v.Plot.Right, v.Plot.Bottom), 1);
}

TEST_F(DrawFixture, NoVisibleCurveClearsTheView) {
  TGraphView& v = make(2, kOrderTime);
  append(0, {1.0f, 2.0f});
  v.Settings().CurveVisible.fill(0);
  canvas.setBackgroundColour(3);
  canvas.clear();
  DrawGraph(v, canvas);
  EXPECT_EQ(count(0), 640 * 480);
}

TEST_F(DrawFixture, EmptyGraphDrawsNothing) {
  TGraphView& v = make(1, kOrderTime);
  canvas.setBackgroundColour(3);
  canvas.clear();
  EXPECT_EQ(DrawGraph(v, canvas), DrawOutcome::Nothing);
  EXPECT_EQ(count(3), 640 * 480);
}

TEST_F(DrawFixture, TitleIsCentredInTheTopMargin) {
  TGraphView& v = make(1, kOrderTime);
  v.SetGraphTitle("Servo");
  append(0, {1.0f});
  append(1, {2.0f});
  DrawGraph(v, canvas);
  // Top margin 480·0.07 = 33; the title centred on x = 320, y = 16.
  EXPECT_EQ(v.Plot.Top, 33);
  EXPECT_TRUE(textAt(320 - 20, 16 - 4, "Servo", 15));
}

TEST_F(DrawFixture, MarksOfTwoCurvesEndingAtOnePointMoveBackAlongTheirCurves) {
  TGraphView& v = make(3, kOrderTime);
  v.MarksShown = 1;
  // User factors keep every curve at its own size.
  for (std::size_t e = 1; e <= 3; ++e) v.Settings().CurveScale[e] = 1;
  for (int k = 0; k <= 10; ++k) {
    const float t = static_cast<float>(k) / 10;
    append(k, {t, 2 - t, 3 - t});
  }
  DrawGraph(v, canvas);
  auto rectAt = [&](int k, float value, int curve) {
    const int x = px(k), y = py(value, curve);
    return PixelRect{static_cast<std::int16_t>(x), static_cast<std::int16_t>(y - 4),
                     static_cast<std::int16_t>(x + 8), static_cast<std::int16_t>(y + 4)};
  };
  auto same = [](const PixelRect& a, const PixelRect& b) {
    return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
  };
  // Curves 0 and 1 end at 1: both go back to their first points. Curve 2
  // ends alone and keeps its last point.
  EXPECT_TRUE(same(v.Marks[0].Rect, rectAt(0, 0, 0)));
  EXPECT_TRUE(same(v.Marks[1].Rect, rectAt(0, 2, 1)));
  EXPECT_TRUE(same(v.Marks[2].Rect, rectAt(10, 2, 2)));
  for (int g = 0; g < 3; ++g) EXPECT_EQ(v.Marks[static_cast<std::size_t>(g)].Placed, 1) << g;
  EXPECT_TRUE(v.Marks[3].Rect.Empty());
}

// A run of a time graph from 0 to 1: samples are drawn one at a time, and
// the picture is rebuilt only when the data leave the shown ranges.
TEST_F(DrawFixture, IncrementalDrawingAddsNewPointsAndRarelyRebuilds) {
  TGraphView& v = make(1, kOrderTime);
  CanvasGraphPainter painter(canvas);
  v.SetPainter(&painter);
  const DrawRequest running{0, 1, kIncrementalHeadroom};
  int rebuilt = 0;
  for (int k = 0; k <= 100; ++k) {
    append(k / 100.0, {static_cast<float>(k) / 100});
    // As the recorder asks for it: the output's StartOut and StopOut.
    v.drawNewPoints(AbscissaRange{0, 1});
    rebuilt += painter.LastOutcome() == DrawOutcome::Rebuilt;
    ASSERT_EQ(v.DrawCursor, k);
    ASSERT_EQ(v.DrawnCount, k);
  }
  EXPECT_LE(rebuilt, 6);
  // Every segment is on the canvas already: drawing all blocks again from
  // the first changes no pixel.
  const std::vector<std::uint8_t> before = canvas.pixels();
  v.RewindDrawing();
  ASSERT_EQ(DrawGraphIncremental(v, canvas, running), DrawOutcome::Extended);
  EXPECT_EQ(canvas.pixels(), before);
  EXPECT_GT(count(15), 300);
}

TEST_F(DrawFixture, LaterFamilyMemberDrawsUpToTheBlockItWrote) {
  TGraphView& v = make(2, kOrderTime);
  for (int k = 0; k < 4; ++k) append(k, {static_cast<float>(k), missing()});
  DrawGraph(v, canvas);
  v.RewindDrawing();
  for (RecordIndex k = 0; k < 3; ++k) {
    v.store.Record(k)[1] = static_cast<float>(k);
    v.UpdateSample(static_cast<double>(k), k);
    DrawGraphIncremental(v, canvas, DrawRequest{0, 3, kIncrementalHeadroom});
    EXPECT_EQ(v.DrawCursor, k);
    EXPECT_FALSE(v.StopAtLast());
  }
}

}  // namespace
}  // namespace velmo
