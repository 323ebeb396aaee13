/*
 * Checks the graph commands and the mouse readout directly on graph views, with no program, window
 * or event loop. The command tests apply a choice or a set of properties to a view and then look
 * at its settings, its output mode and the Modified mark, including refusals that must change
 * nothing. The readout test first draws the graph on a canvas, because the readout works from the
 * plot position and scales that drawing leaves in the view. It then computes a readout for a mouse
 * column and draws the cursor line from it.
 */
#include "graphs/graph_commands.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphs/graph_draw.h"
#include "graphs/graph_readout.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

TEST(GraphCommands, OutputModeNeedsEnoughCurvesAndShowsAllCurvesGoingBack) {
  MemoryBudget budget;
  TGraphView one(budget, 1, kOrderTime);
  // A track needs two curves and an izometr three. A refusal returns false and leaves both the
  // mode and Modified as they were.
  EXPECT_FALSE(ApplyRadioChoice(one, cmGraphOrder, kOrderTrack));
  EXPECT_EQ(one.OrderMode, kOrderTime);
  EXPECT_EQ(one.Modified, 0);

  TGraphView two(budget, 2, kOrderTime);
  EXPECT_FALSE(ApplyRadioChoice(two, cmGraphOrder, kOrderIzometr));
  two.Settings().CurveVisible[1] = 0;
  EXPECT_TRUE(ApplyRadioChoice(two, cmGraphOrder, kOrderTrack));
  EXPECT_EQ(two.Settings().CurveVisible[1], 0);  // a higher mode keeps hidden curves hidden

  TGraphView three(budget, 3, kOrderIzometr);
  three.Settings().CurveVisible[0] = 0;
  three.Settings().CurveVisible[2] = 0;
  // Going back to a lower mode shows the hidden curves again.
  EXPECT_TRUE(ApplyRadioChoice(three, cmGraphOrder, kOrderTime));
  EXPECT_EQ(three.OrderMode, kOrderTime);
  // All 256 flags are set, not just those of the three curves the graph has.
  for (int i = 0; i < 256; ++i) EXPECT_EQ(three.Settings().CurveVisible[static_cast<std::size_t>(i)], 1);
  EXPECT_EQ(three.Modified, 1);
}

TEST(GraphCommands, RadioSettingsWriteTheirFields) {
  MemoryBudget budget;
  TGraphView v(budget, 2, kOrderCarried);
  EXPECT_EQ(CurrentRadioChoice(v, cmGraphOrder), kOrderAcsonometr);  // mode 4 is offered as 3
  v.Settings().AxesFlags = 0x0C;
  EXPECT_TRUE(ApplyRadioChoice(v, cmGraphAxes, 1));
  // The choice occupies the lowest bit alone: 0x0C is binary 1100, and setting that bit gives
  // 1101, or 0x0D.
  EXPECT_EQ(v.Settings().AxesFlags, 0x0D);  // the other bits stay
  EXPECT_EQ(CurrentRadioChoice(v, cmGraphAxes), 1);
  EXPECT_TRUE(ApplyRadioChoice(v, cmGraphLegend, 1));
  EXPECT_TRUE(ApplyRadioChoice(v, cmGraphScaling, 0));
  EXPECT_TRUE(ApplyRadioChoice(v, cmGraphAxesScale, 0));
  EXPECT_EQ(v.Settings().LegendOff, 1);
  EXPECT_EQ(v.Settings().ScaleSeparate, 0);
  EXPECT_EQ(v.Settings().AxesScaleSeparate, 0);
  const auto scaling = GraphRadioSetting(cmGraphScaling);
  ASSERT_TRUE(scaling);
  EXPECT_EQ(scaling->Title, utf8ToCp866("Масштабирование графиков"));
  EXPECT_EQ(scaling->Items[0], utf8ToCp866("Обшее"));
  EXPECT_EQ(GraphRadioSetting(cmGraphOrder)->Items.size(), 3u);
  // Properties is not a choice from a list, so there is no radio description for it.
  EXPECT_FALSE(GraphRadioSetting(cmGraphProperties));
}

TEST(GraphCommands, PropertiesOnlyUpToSixteenCurves) {
  MemoryBudget budget;
  TGraphView many(budget, 17, kOrderTime);
  EXPECT_FALSE(CurrentProperties(many));
  TGraphView v(budget, 2, kOrderTime);
  // The factor arrays count curves from 1 while p->Curves counts from 0: CurveScale[2] belongs to
  // Curves[1].
  v.Settings().CurveScale[2] = 5;
  v.Settings().DisplayScale[1] = 0.5f;  // an automatic factor of the last picture
  v.SetCurveLegend(1, "y");
  auto p = CurrentProperties(v);
  ASSERT_TRUE(p);
  ASSERT_EQ(p->Curves.size(), 2u);
  // The first curve has no user factor, so the one from the last picture is offered. The second
  // has its own factor, 5, which takes precedence.
  EXPECT_EQ(p->Curves[0].Scale, 0.5);
  EXPECT_EQ(p->Curves[1].Scale, 5);
  EXPECT_EQ(p->Curves[1].Legend, "y");
  // Confirmed unchanged: the automatic factor becomes the user factor.
  ApplyProperties(v, *p);
  // 0.5 is exact in binary, so it passes between float and the dialog's value without loss and can
  // be compared for equality.
  EXPECT_EQ(v.Settings().CurveScale[1], 0.5f);
  EXPECT_EQ(v.Settings().CurveScale[2], 5.0f);
  EXPECT_EQ(v.Modified, 1);
  p->Title = "T";
  p->Curves[0].Visible = false;
  p->Curves[1].Legend.clear();
  ApplyProperties(v, *p);
  EXPECT_EQ(v.GraphTitle(), "T");
  EXPECT_EQ(v.Settings().CurveVisible[0], 0);
  EXPECT_EQ(v.CurveLegend(1), "");
}

TEST(GraphReadout, InterpolatesBetweenTheBlocksAroundTheMouse) {
  MemoryBudget budget;
  TGraphView v(budget, 2, kOrderTime);
  // The first curve is 0, 10, 20, 30, 40; the second is 1 throughout, with a gap at sample 2.
  for (int k = 0; k <= 4; ++k) {
    ASSERT_TRUE(v.AppendSample(k, std::vector<float>{10.0f * static_cast<float>(k), k == 2 ? MissingValue() : 1.0f}));
  }
  Canvas canvas(640, 480);
  // Must come before the readout: it fills in Plot, Shown and PixelScale, which are used below.
  DrawGraph(v, canvas);
  // Finds the pixel column of abscissa 1.5: the distance from the shown minimum times pixels per
  // unit, with 0.5 added so that the cast rounds to nearest.
  const int x = v.Plot.Left + static_cast<int>((1.5f - v.Shown[0].Min) * v.PixelScale[0] + 0.5f);
  const auto r = ComputeReadout(v, x);
  ASSERT_TRUE(r);
  ASSERT_EQ(r->ValueTexts.size(), 2u);
  EXPECT_EQ(r->TimeText, "      1.5");
  // 1.5 lies halfway between samples 1 and 2, so the value is halfway between 10 and 20. Texts are
  // right-aligned in nine characters.
  EXPECT_EQ(r->ValueTexts[0], "       15");
  // Sample 2 is one of the two neighbours, and with it missing there is nothing to interpolate, so
  // the field stays blank.
  EXPECT_EQ(r->ValueTexts[1], std::string(9, ' '));  // next to a missing value
  // Left of the plot: the first block; the line stays inside the plot.
  EXPECT_EQ(ComputeReadout(v, 0)->CursorX, v.Plot.Left);
  EXPECT_EQ(ComputeReadout(v, 0)->ValueTexts[0], "        0");

  // The cursor line in exclusive-or: moving it takes the old one away.
  const std::vector<std::uint8_t> picture = canvas.pixels();
  DrawReadout(v, *r, canvas);
  EXPECT_EQ(v.ReadoutX, x);
  // Pixels are stored row by row, 640 to a row, so the index is y * 640 + x.
  EXPECT_NE(canvas.getPixel(x, v.Plot.Top), picture[static_cast<std::size_t>(v.Plot.Top * 640 + x)]);
  const auto moved = ComputeReadout(v, x + 50);
  // Inverts the column remembered in ReadoutX a second time, which restores it, before the line
  // appears 50 pixels further right.
  DrawReadout(v, *moved, canvas);
  EXPECT_EQ(canvas.getPixel(x, v.Plot.Top + 1), picture[static_cast<std::size_t>((v.Plot.Top + 1) * 640 + x)]);

  v.Settings().LegendOff = 1;
  // No readout is given when the legend is off, nor for a track.
  EXPECT_FALSE(ComputeReadout(v, x));
  TGraphView track(budget, 2, kOrderTrack);
  EXPECT_FALSE(ComputeReadout(track, x));
}

}  // namespace
}  // namespace velmo
