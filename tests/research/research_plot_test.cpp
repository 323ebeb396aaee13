// Drawing the research plane on a canvas: the pixel mapping, the level
// texts of isolines, isoline crossings and filled triangles, the colours
// of curves and markers, the triangulation picture, the legend labels, and
// pictures of the three modes against fixtures (VELMO_UPDATE_FIXTURES=1
// writes them anew).

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/core/cp866.h"
#include "research/extremum_search.h"
#include "research/isoline_levels.h"
#include "research/research_info.h"
#include "research/research_plot.h"
#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

constexpr int kW = 320;
constexpr int kH = 200;

// A research of `params` parameters on grids 0 .. max with `step`, and
// `criteria` criteria, shown as axes 1 and 2.
class Study {
 public:
  Study(int params, int criteria, float max, float step) : state("PLOT.RSH") {
    ResearchRecord& r = state.record();
    r.ParamCount = std::int16_t(params);
    r.CriterionCount = std::int16_t(criteria);
    const char* names[] = {"x", "y", "z", "w"};
    for (int i = 1; i <= params; ++i) {
      const auto a = std::size_t(i);
      r.AxisName[a] = names[i - 1];
      r.RangeMin[a] = 0;
      r.RangeMax[a] = max;
      r.Step[a] = step;
      r.NodeCount[a] = std::int16_t(std::lround(max / step) + 1);
      r.NodeIndex[a] = 1;
    }
    for (int k = 1; k <= criteria; ++k) {
      const auto a = std::size_t(params + k);
      r.AxisName[a] = k == 1 ? "f" : "g" + std::to_string(k);
      r.RangeMin[a] = CriterionRangeStart();
      r.RangeMax[a] = -CriterionRangeStart();
    }
    r.AxisX = 1;
    r.AxisY = 2;
    r.DisplayMode = kShowAllPoints;
    r.IsolineMask = std::uint16_t((1u << criteria) - 1);
    for (int j = 1; j <= kNodeMaskSize; ++j) r.NodeMask[std::size_t(j)] = 0xFFFF;
  }

  // A node at the parameters `p` with criterion values `c`, placed.
  ResultNode* add(std::vector<float> p, std::vector<float> c, std::uint8_t nodeState = kNodeComputed) {
    ResearchRecord& r = state.record();
    for (std::size_t i = 0; i < p.size(); ++i) r.Current[i + 1] = p[i];
    ResultNode* n = state.AddNode();
    for (std::size_t k = 0; k < c.size(); ++k) {
      const auto a = std::size_t(r.ParamCount) + 1 + k;
      n->Value[a] = c[k];
      r.RangeMin[a] = std::min(r.RangeMin[a], c[k]);
      r.RangeMax[a] = std::max(r.RangeMax[a], c[k]);
    }
    n->State = nodeState;
    state.PlaceNode(n);
    return n;
  }

  // The whole grid of two parameters with f = x + y (and g = x - y).
  void fillPlane() {
    const ResearchRecord& r = state.record();
    for (int i = 1; i <= r.NodeCount[1]; ++i) {
      for (int j = 1; j <= r.NodeCount[2]; ++j) {
        const float x = state.GridValue(1, i);
        const float y = state.GridValue(2, j);
        add({x, y}, {x + y, x - y});
      }
    }
  }

  Canvas draw() {
    Canvas canvas(kW, kH);
    EXPECT_TRUE(plot.Draw(canvas));
    return canvas;
  }

  ResearchState state;
  ResearchPlot plot{state, kW, kH};
};

int Count(const Canvas& c, std::uint8_t colour) {
  int n = 0;
  for (std::uint8_t p : c.pixels()) n += p == colour;
  return n;
}

TEST(ResearchPlot, AxisValuesMapToTheViewAndBack) {
  Study s(2, 1, 4, 1);
  ResearchRecord& r = s.state.record();
  r.ViewMin[1] = 0;
  r.ViewMax[1] = 4;
  r.ViewMin[2] = 0;
  r.ViewMax[2] = 4;
  EXPECT_EQ(s.plot.Column(0), 40);
  EXPECT_EQ(s.plot.Column(4), kW - 8);
  EXPECT_EQ(s.plot.Column(1), 40 + std::lround((kW - 48) / 4.0));
  EXPECT_EQ(s.plot.Row(0), kH - 12);
  EXPECT_EQ(s.plot.Row(4), 4);
  EXPECT_FLOAT_EQ(s.plot.ValueAtColumn(40 + (kW - 48) / 2), 2);
  EXPECT_FLOAT_EQ(s.plot.ValueAtRow(kH - 12 - (kH - 16) / 4), 1);
  EXPECT_FLOAT_EQ(s.plot.ValueAtColumn(0), 0);  // clamped to the visible range
  EXPECT_FLOAT_EQ(s.plot.ValueAtRow(kH), 0);
  r.ViewMax[1] = 0;  // an empty range maps everything to 200
  EXPECT_EQ(s.plot.Column(3), 200);
}

TEST(ResearchPlot, LevelTextsGiveConditionsAndLevels) {
  struct Case {
    const char* text;
    bool hasCondition;
    const char* condition;
    std::vector<float> levels;
    bool automatic;
  };
  const Case cases[] = {
      {"(x)1,2 3", true, "x", {1, 2, 3}, false},
      {"1 word 2", false, "", {1}, false},
      {"", false, "", {}, true},
      {"   ", false, "", {}, true},
      {"((a+b)*2) 0.5", true, "(a+b)*2", {0.5f}, false},
      {"(x>1)", true, "x>1", {}, true},
      {"(x 1 2", false, "", {}, false},  // unbalanced: no condition, no number first
      {" -1, ,2 ", false, "", {-1, 2}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const IsolineLevels parsed = ParseIsolineLevels(c.text);
    EXPECT_EQ(parsed.condition.has_value(), c.hasCondition);
    if (c.hasCondition && parsed.condition) {
      EXPECT_EQ(*parsed.condition, c.condition);
    }
    EXPECT_EQ(parsed.levels, c.levels);
    EXPECT_EQ(parsed.automatic, c.automatic);
  }
}

// A port that draws the triangles nowhere, as a batch round's: the colours
// of the triangles added still move on.
class SilentPort : public ResearchPort {
 public:
  std::int32_t now() override { return 0; }
};

TEST(ResearchPlot, ATriangulationBuiltOnDemandDrawsThePictureOfOneBuiltAsTheNodesCame) {
  SilentPort port;
  Study built(2, 2, 3, 0.25f);
  Study onDemand(2, 2, 3, 0.25f);
  for (Study* s : {&built, &onDemand}) {
    s->state.setPort(&port);
    s->state.record().DisplayMode = kShowTriangulation;
    s->state.TriangulateOnDemand(s == &onDemand);
    s->fillPlane();
  }
  ASSERT_TRUE(onDemand.state.triangulationPending());
  EXPECT_NE(built.state.PlotColour, onDemand.state.PlotColour);
  const Canvas a = built.draw();
  const Canvas b = onDemand.draw();
  EXPECT_EQ(a.pixels(), b.pixels());
  EXPECT_EQ(built.state.PlotColour, onDemand.state.PlotColour);
  EXPECT_GT(Count(a, 8), 1000);  // the triangles' outlines
}

TEST(ResearchPlot, ATriangleExactlyAtALevelIsFilledInTheIsolineColour) {
  Study s(2, 1, 2, 1);
  s.add({0, 0}, {1});
  s.add({2, 0}, {1});
  s.add({0, 2}, {1});
  ASSERT_NE(s.state.triangles(), nullptr);
  s.state.LevelText[1] = "1";
  s.state.record().DisplayMode = kShowNothing;
  const Canvas c = s.draw();
  // Inside the triangle, away from its edges.
  const Point inside{s.plot.Column(0.5f), s.plot.Row(0.5f)};
  EXPECT_EQ(c.getPixel(inside.x, inside.y), 15);
  EXPECT_GT(Count(c, 15), 1000);
  // A condition that does not hold at the first vertex (x is 0 there)
  // stops the filling.
  s.state.LevelText[1] = "(x)1";
  const Canvas d = s.draw();
  EXPECT_NE(d.getPixel(inside.x, inside.y), 15);
}

TEST(ResearchPlot, IsolinesCrossTheEdgesWhereTheLevelLiesAndMarkTheirCells) {
  Study s(2, 1, 2, 1);
  s.add({0, 0}, {0});
  s.add({2, 0}, {2});
  s.add({0, 2}, {0});
  s.state.LevelText[1] = "1";
  s.state.record().DisplayMode = kShowNothing;
  const Canvas c = s.draw();
  // f = x: the level 1 runs from (1, 0) to (1, 1).
  const int column = s.plot.Column(1);
  for (float y : {0.1f, 0.5f, 0.9f}) EXPECT_EQ(c.getPixel(column, s.plot.Row(y)), 15) << y;
  EXPECT_NE(c.getPixel(column, s.plot.Row(1.5f)), 15);
  ASSERT_EQ(s.state.Legend.size(), 1u);
  EXPECT_EQ(s.state.Legend[0], std::string("f=1") + char(15));
  const int cell = ResearchPlot::CellIndex(column / 8, s.plot.Row(0.5f) / 8);
  EXPECT_EQ(s.plot.labelGrid()[std::size_t(cell)], 1);

  // The condition x (0 at two vertices) takes away every crossing on an
  // edge that touches them: both edges from the x = 0 side.
  s.state.LevelText[1] = "(x)1,2 3";
  const Canvas d = s.draw();
  EXPECT_NE(d.getPixel(column, s.plot.Row(0.5f)), 15);
  EXPECT_EQ(s.state.Legend.size(), 3u);

  const std::vector<PlotLabel> labels = s.plot.PlaceLegendLabels();
  EXPECT_TRUE(labels.empty());  // no isoline passes any cell
  s.draw();
  s.state.LevelText[1] = "1";
  s.draw();
  const std::vector<PlotLabel> placed = s.plot.PlaceLegendLabels();
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].text, "f=1");
  EXPECT_EQ(placed[0].colour, 15);
  EXPECT_EQ(s.plot.labelGrid()[std::size_t(ResearchPlot::CellIndex(placed[0].x / 8, placed[0].y / 8))],
            kLabelCell);
}

TEST(ResearchPlot, TheSixteenthCriterionDrawsInColourZeroAndKeepsItInItsLegendText) {
  Study s(2, 16, 2, 1);
  std::vector<float> values(16, 0);
  values[15] = 0;
  s.add({0, 0}, values);
  values[15] = 2;
  s.add({2, 0}, values);
  values[15] = 0;
  s.add({0, 2}, values);
  s.state.record().IsolineMask = 0x8000;
  s.state.LevelText[16] = "1";
  s.draw();
  ASSERT_EQ(s.state.Legend.size(), 1u);
  EXPECT_EQ(s.state.Legend[0].back(), '\0');
  EXPECT_EQ(s.state.Legend[0].substr(0, 5), "g16=1");
}

TEST(ResearchPlot, AutomaticLevelsComeFromTheNiceScaleOfTheSlice) {
  Study s(2, 1, 4, 1);
  s.fillPlane();  // f = x + y: 0 .. 8
  s.state.record().DisplayMode = kShowNothing;
  s.draw();
  ASSERT_FALSE(s.state.Legend.empty());
  EXPECT_EQ(s.state.Legend.front(), std::string("f=0") + char(15));
  EXPECT_EQ(s.state.Legend.back(), std::string("f=8") + char(15));
}

TEST(ResearchPlot, CurvesTakeTheColoursDownFromFifteenAndMarkersTheStateColours) {
  Study s(2, 1, 2, 1);
  ResearchRecord& r = s.state.record();
  r.AxisX = 1;
  r.AxisY = 3;  // f over x, one curve per y
  for (float y : {0.0f, 1.0f}) {
    for (float x : {0.0f, 1.0f, 2.0f}) s.add({x, y}, {x + 3 * y});
  }
  const ResultNode* failed = s.add({2, 2}, {0}, kNodeRunFailed);
  ASSERT_NE(failed, nullptr);
  Canvas c = s.draw();
  // Curve y = 1 comes first (the list runs from the largest node down).
  EXPECT_EQ(c.getPixel(s.plot.Column(0.3f), s.plot.Row(3.3f)), 15);
  EXPECT_EQ(c.getPixel(s.plot.Column(0.3f), s.plot.Row(0.3f)), 14);
  EXPECT_EQ(c.getPixel(s.plot.Column(1), s.plot.Row(4)), 10);  // a computed node's marker
}

TEST(ResearchPlot, NothingIsDrawnWithoutAShownParameterOfSeveralValues) {
  Study s(1, 1, 0, 1);
  Canvas c(kW, kH);
  s.state.record().Status = rsWaiting;
  s.state.record().PassCounter = 4;
  s.state.record().AxisX = 1;
  s.state.record().AxisY = 2;
  EXPECT_FALSE(s.plot.Draw(c));
  EXPECT_EQ(Count(c, 0), kW * kH);
  EXPECT_EQ(s.state.record().Status, rsFinished);
  EXPECT_EQ(s.state.record().PassCounter, 0);
}

// The three pictures against their fixtures.
void ExpectPicture(const Canvas& canvas, const std::string& name) {
  const auto fixture = test::fixturePath("research/" + name);
  std::string error;
  if (std::getenv("VELMO_UPDATE_FIXTURES")) {
    ASSERT_TRUE(writePng(canvas, fixture, &error)) << error;
  }
  const auto expected = readPng(fixture, &error);
  ASSERT_TRUE(expected) << error;
  ASSERT_EQ(expected->width(), canvas.width());
  ASSERT_EQ(expected->height(), canvas.height());
  int differences = 0;
  for (int y = 0; y < canvas.height(); ++y) {
    for (int x = 0; x < canvas.width(); ++x) {
      if (canvas.row(y)[x] != expected->row(y)[x] && differences++ < 5) {
        ADD_FAILURE() << name << " pixel " << x << "," << y << ": " << int(canvas.row(y)[x])
                      << " instead of " << int(expected->row(y)[x]);
      }
    }
  }
  EXPECT_EQ(differences, 0) << name;
}

TEST(ResearchPlot, PicturesOfCurvesTrianglesAndIsolines) {
  {
    Study s(2, 2, 4, 1);
    s.fillPlane();
    s.state.record().DisplayMode = kShowTriangulation;
    ExpectPicture(s.draw(), "plot_triangulation.png");
    s.state.record().DisplayMode = kShowAllPoints;
    ExpectPicture(s.draw(), "plot_isolines.png");
  }
  Study s(2, 1, 4, 1);
  s.state.record().AxisY = 3;
  s.fillPlane();
  ExpectPicture(s.draw(), "plot_curves.png");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(ResearchInfo, ViewAndStatusTextsAreFifteenCharactersInBothLanguages) {
  ResearchRecord r;
  for (const Language language : {Language::English, Language::Russian}) {
    for (std::uint8_t s = rsFinished; s <= rsSimulating; ++s)
      EXPECT_EQ(StatusText(s, language).size(), 15u);
    for (std::uint8_t view : {0, 1}) {
      r.ZoneView = view;
      EXPECT_EQ(ViewText(r, language).size(), 15u);
    }
  }
  EXPECT_EQ(StatusText(rsWaiting, Language::English), "Wait, please...");
  EXPECT_EQ(StatusText(rsWaiting, Language::Russian), StatusText(rsWaiting));
  EXPECT_EQ(ViewText(r, Language::English), "view: selected ");
  EXPECT_EQ(cp866ToUtf8(ViewText(r, Language::Russian)), "вид: выделенное");
}

TEST(ExtremumSearch, TheLastOfEqualExtremaWinsAndTheVisibleAreaKeepsToTheSlice) {
  Study s(3, 1, 2, 1);
  ResearchRecord& r = s.state.record();
  for (int j = 1; j <= kNodeMaskSize; ++j) r.NodeMask[std::size_t(j)] = 0x3;  // z hidden and off
  r.NodeMask[1] = 0x7;                                                        // but z = 0 on
  r.AxisY = 4;  // curves: every computed node is placed
  const ResultNode* first = s.add({0, 0, 0}, {1});
  const ResultNode* second = s.add({1, 0, 0}, {1});
  const ResultNode* outside = s.add({1, 1, 2}, {0});  // z = 2: not in the slice
  s.add({2, 2, 0}, {0}, kNodeRunFailed);              // failed: never a candidate
  (void)first;
  const ResultNode* visible = FindExtremum(s.state, 4, false, true);
  ASSERT_NE(visible, nullptr);
  EXPECT_EQ(visible->Value[4], 1);
  // Both minima are visited; the one visited last is reported.
  const ResultNode* last = nullptr;
  for (const ResultNode* n = s.state.PlacedNodes.head; n; n = n->Next) {
    if (n == first || n == second) last = n;
  }
  EXPECT_EQ(visible, last);
  EXPECT_EQ(FindExtremum(s.state, 4, false, false), outside);
  EXPECT_EQ(FindExtremum(s.state, 4, true, false), last);

  const std::string text = ExtremumReport(s.state, *outside, 4, false, false, "M.MOD");
  EXPECT_NE(text.find("x = 1\r\ny = 1\r\nz = 2\r\nf = 0\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.rfind(utf8ToCp866("Исследование M.MOD\r\nНайти min:f  - задача решена:"), 0), 0u);
}

}  // namespace
}  // namespace velmo
