// Graphs in small windows (tiled ones): tick labels that tell their values
// apart and lie whole inside the view, legends and titles shortened with
// "...", and no "-0.0".
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "graphs/graph_draw.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_view.h"
#include "graphs/tick_labels.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

// The text stands at x, y (top left) in the colour, and nothing else of that
// colour lies in its cells.
bool TextAt(const Canvas& canvas, int x, int y, const std::string& text, std::uint8_t colour) {
  Canvas expected(canvas.width(), canvas.height());
  expected.setColour(colour);
  expected.outTextXY(x, y, text);
  for (int py = y; py < y + 8; ++py) {
    for (int px = x; px < x + expected.textWidth(text); ++px) {
      if ((expected.getPixel(px, py) == colour) != (canvas.getPixel(px, py) == colour)) return false;
    }
  }
  return true;
}

std::string Trim(const std::string& s) { return s.substr(std::min(s.find_first_not_of(' '), s.size())); }

struct Size {
  int width, height;
};

class SmallGraph : public testing::TestWithParam<Size> {
 protected:
  // A set point stepping from 0 to 1 and a response, over 0..10 s.
  TGraphView& stepResponse() {
    view = std::make_unique<TGraphView>(budget, 2, kOrderTime);
    view->SetGraphTitle("Step response of the second-order plant under a proportional controller");
    view->SetCurveLegend(0, "step input");
    view->SetCurveLegend(1, "response of the plant");
    for (int k = 0; k <= 100; ++k) {
      const float t = static_cast<float>(k) / 10;
      const float y = 1 - std::exp(-t) * std::cos(2 * t);
      const std::vector<float> values{t < 1 ? 0.0f : 1.0f, y};
      EXPECT_TRUE(view->AppendSample(t, values));
    }
    return *view;
  }
  MemoryBudget budget;
  std::unique_ptr<TGraphView> view;
};

TEST_P(SmallGraph, TickLabelsDifferAndLieWholeInsideTheView) {
  const Size size = GetParam();
  Canvas canvas(size.width, size.height);
  TGraphView& v = stepResponse();
  DrawGraph(v, canvas);

  const auto vertical = VerticalTickLabels(v, canvas);
  const auto horizontal = HorizontalTickLabels(v);
  ASSERT_GE(vertical.size(), 2u);
  ASSERT_GE(horizontal.size(), 2u);
  std::set<std::string> seen;
  for (const TickLabel& t : vertical) {
    EXPECT_TRUE(seen.insert(Trim(t.Text)).second) << "twice: " << t.Text;
    EXPECT_LE(canvas.textWidth(Trim(t.Text)), v.Plot.Left - 4) << t.Text;
  }
  seen.clear();
  for (const TickLabel& t : horizontal) EXPECT_TRUE(seen.insert(Trim(t.Text)).second) << "twice: " << t.Text;
  // The last horizontal label: whole, at the right edge when it would stick out.
  const std::string last = horizontal.back().Text;
  const int width = canvas.textWidth(last);
  const int left = std::min(v.Plot.Left + horizontal.back().Position - width / 2, size.width - width);
  EXPECT_TRUE(TextAt(canvas, left, v.Plot.Bottom + 5, last, 7)) << last;
}

INSTANTIATE_TEST_SUITE_P(Sizes, SmallGraph,
                         testing::Values(Size{640, 480}, Size{318, 226}, Size{300, 200}, Size{212, 150},
                                         Size{1022, 350}),
                         [](const auto& info) {
                           return std::to_string(info.param.width) + "x" + std::to_string(info.param.height);
                         });

TEST_F(SmallGraph, LabelsOfA320PixelViewReadWholeNumbers) {
  Canvas canvas(318, 226);
  TGraphView& v = stepResponse();
  DrawGraph(v, canvas);
  // The label column is 22 pixels wide: no room for decimals, so the
  // vertical axis goes in whole steps (the plot alone would allow 8
  // divisions of 0.2, all reading 0 or 1).
  std::string labels;
  for (const TickLabel& t : VerticalTickLabels(v, canvas)) labels += Trim(t.Text) + " ";
  EXPECT_EQ(labels, "0 1 2 ");
  // "10.0" ends at the view's right edge, not cut.
  EXPECT_TRUE(TextAt(canvas, 318 - 32, v.Plot.Bottom + 5, "10.0", 7));
  // Legend lines lose the blanks before the factor, then end in "...".
  EXPECT_TRUE(TextAt(canvas, 152, v.Plot.Bottom + 17, "1x0.5 step input", 15));
  EXPECT_TRUE(TextAt(canvas, 152, v.Plot.Bottom + 27, "2x1 response of t...", 14));
  // The title ends in "...".
  const std::string title = "Step response of the second-order p...";
  EXPECT_TRUE(TextAt(canvas, 159 - canvas.textWidth(title) / 2, v.Plot.Top / 2 - 4, title, 15));
}

// One legend line that does not fit makes all lines drop the blanks before
// their factors, so that they stay alike.
TEST_F(SmallGraph, LegendLinesStayAlikeWhenOneIsShortened) {
  Canvas canvas(318, 226);
  TGraphView& v = stepResponse();
  v.SetCurveLegend(0, "u");
  DrawGraph(v, canvas);
  EXPECT_TRUE(TextAt(canvas, 152, v.Plot.Bottom + 17, "1x0.5 u", 15));
  EXPECT_TRUE(TextAt(canvas, 152, v.Plot.Bottom + 27, "2x1 response of t...", 14));
}

TEST(TickLabels, AZeroTickNeverReadsMinusZero) {
  MemoryBudget budget;
  TGraphView v(budget, 1, kOrderTime);
  for (int k = 0; k <= 60; ++k) {
    const std::vector<float> value{static_cast<float>(std::sin(k * 0.1) * 0.7)};
    EXPECT_TRUE(v.AppendSample(k * 0.1, value));
  }
  for (Size size : {Size{640, 480}, Size{300, 200}, Size{1024, 768}}) {
    Canvas canvas(size.width, size.height);
    DrawGraph(v, canvas);
    for (const TickLabel& t : VerticalTickLabels(v, canvas)) {
      EXPECT_NE(Trim(t.Text).substr(0, 2), "-0") << t.Text << " at " << size.width;
    }
  }
}

// A vertical label wider than the margin starts at the view's edge (its
// blanks in front may go out) rather than losing its sign; one that fits is
// right-aligned 4 pixels left of the plot.
TEST(TickLabels, AWideVerticalLabelStartsAtTheViewsEdge) {
  Canvas canvas(320, 200);
  EXPECT_EQ(VerticalLabelLeft(22, canvas, " -10"), -8);
  EXPECT_EQ(VerticalLabelLeft(44, canvas, " 1.0"), 8);
  EXPECT_EQ(VerticalLabelLeft(22, canvas, "  10"), -14);  // its digits from x = 2
}

TEST(TickLabels, HorizontalFactorHasNoGap) {
  EXPECT_EQ(FactorText(10), "(x10)");
  EXPECT_EQ(FactorText(0.001f), "(x0.001)");
}

}  // namespace
}  // namespace velmo
