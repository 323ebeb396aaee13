// The research window through the program's real event loop on the
// headless backend: F9 on a research model opens it over the desktop and
// the idle calls fill the grid; the plot's mouse and keys, the side panel's
// axis lists and the closing question act on the research, which the test
// reads back from the result file the window saved with F2.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "app/model_commands.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "research/plot_text.h"
#include "research/research_state.h"
#include "tests/app/app_harness.h"
#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"
#include "ui/toolkit/desktop.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::AppHarness;

// The title dialog, then F9 and time for the grid of 25 nodes, and the
// "grid filled" message closed.
const std::string kFillGrid = "key Enter\nwait idle\nkey F9\nwait 300\nkey Enter\nwait idle\n";
// The "Ось X" and "Ось Y" lists of the side panel on a 640-pixel screen.
const std::string kOpenAxisX = "mouse click left 600 98\nwait idle\n";
const std::string kOpenAxisY = "mouse click left 600 116\nwait idle\n";

std::string Ru(const char* utf8) { return utf8ToCp866(utf8); }

class ResearchWindowTest : public ::testing::Test {
 protected:
  std::string model(const std::string& name, bool fresh) {
    const fs::path target = dir_.path() / name;
    if (!fresh) return target.string();
    // A fresh session starts without the results of the one before.
    for (const char* ext : {"RSH", "BAK", "$"}) {
      fs::remove(target.string().substr(0, target.string().size() - 3) + ext);
    }
    fs::copy_file(test::fixturePath("app/research/" + name), target, fs::copy_options::overwrite_existing);
    return target.string();
  }
  // Runs the program on the model with the script and reads the result
  // file back.
  std::unique_ptr<ResearchState> session(const std::string& name, const std::string& script,
                                         bool fresh = true) {
    const std::string file = model(name, fresh);
    AppState initial;
    initial.language = language_;
    harness_ = std::make_unique<AppHarness>(initial);
    ModelCommands commands(harness_->app());
    harness_->script(script);
    harness_->run(false, {file});
    const std::string rsh = file.substr(0, file.size() - 3) + "RSH";
    auto saved = std::make_unique<ResearchState>(rsh);
    std::string error;
    if (!saved->LoadResearch(rsh, error)) {
      ADD_FAILURE() << error;
      return nullptr;
    }
    return saved;
  }
  int shown(const std::string& text) const {
    const auto& m = harness_->messages();
    return int(std::count(m.begin(), m.end(), "\x03" + text));
  }
  static std::vector<const ResultNode*> nodes(const ResearchState& s) {
    std::vector<const ResultNode*> all;
    for (const NodeList* l : {&s.NewNodes, &s.PlacedNodes}) {
      for (const ResultNode* n = l->head; n; n = n->Next) all.push_back(n);
    }
    return all;
  }

  test::TempDir dir_;
  Language language_ = Language::Russian;
  std::unique_ptr<AppHarness> harness_;
};

const std::string kGridFilled =
    Ru("Сетка заполнена - исследование завершено. Для уменьшения шага сетки нажмите ~F9~!");

TEST_F(ResearchWindowTest, F9FillsTheGridInIdleStepsAndF2SavesWhatTheWindowShows) {
  auto saved = session("GRID.MOD", kFillGrid + "key F2\nwait idle\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(shown(kGridFilled), 1);
  EXPECT_EQ(saved->StoredNodes, 25);
  EXPECT_EQ(saved->record().Status, rsFinished);
  for (const ResultNode* n : nodes(*saved)) {
    EXPECT_FLOAT_EQ(n->Value[3], n->Value[1] * n->Value[1] + n->Value[2] * n->Value[2]);
  }
  EXPECT_FALSE(harness_->state().runActive);
}

// Light grey pixels inside the plot, away from the scale labels: the
// zone's dashed rectangle.
int ZonePixels(const fs::path& png) {
  std::string error;
  const auto picture = readPng(png, &error);
  if (!picture) {
    ADD_FAILURE() << error;
    return -1;
  }
  int n = 0;
  for (int y = 50; y < 300; ++y) {
    for (int x = 60; x < 480; ++x) n += picture->row(y)[x] == 7;
  }
  return n;
}

TEST_F(ResearchWindowTest, DraggingAZoneRestartsTheSweepsInItAndEscRemovesIt) {
  const fs::path withZone = dir_.path() / "zone.png";
  const fs::path without = dir_.path() / "nozone.png";
  auto saved = session("GRID.MOD", kFillGrid + "mouse drag left 150 100 300 200\nwait idle\nsnapshot " +
                                       withZone.string() + "\nkey Esc\nwait idle\nsnapshot " +
                                       without.string() + "\nkey F2\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->record().PassCounter, 8);
  EXPECT_GT(ZonePixels(withZone), 100);
  EXPECT_EQ(ZonePixels(without), 0);
}

TEST_F(ResearchWindowTest, ALeftClickComputesTheModelAtTheClickedValues) {
  auto saved = session("GRID.MOD", kFillGrid + "mouse click left 200 120\nwait 100\nkey F2\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->StoredNodes, 26);
  EXPECT_EQ(saved->record().Status, rsPaused);  // the single round of the click ended
  int offGrid = 0;
  for (const ResultNode* n : nodes(*saved)) {
    const bool onGrid = std::fabs(n->Value[1] * 2 - std::round(n->Value[1] * 2)) < 1e-4 &&
                        std::fabs(n->Value[2] * 2 - std::round(n->Value[2] * 2)) < 1e-4;
    if (!onGrid) {
      ++offGrid;
      EXPECT_FLOAT_EQ(n->Value[4], n->Value[1] - n->Value[2]);
    }
  }
  EXPECT_EQ(offGrid, 1);
}

TEST_F(ResearchWindowTest, TheSameAxisInBothListsSwapsThemAndTwoCriteriaAreRefused) {
  // X (b) takes a, the Y axis: they swap.
  auto swapped = session("GRID.MOD", kFillGrid + kOpenAxisX + "key Up\nkey Enter\nwait idle\nkey F2\n");
  ASSERT_TRUE(swapped);
  EXPECT_EQ(swapped->record().AxisX, 1);
  EXPECT_EQ(swapped->record().AxisY, 2);

  // X becomes f (a stays on Y), then Y g: refused, the axes stay.
  auto refused = session("GRID.MOD", kFillGrid + kOpenAxisX + "key Down\nkey Enter\nwait idle\n" +
                                         kOpenAxisY + "key Down\nkey Down\nkey Down\nkey Enter\nwait idle\n" +
                                         "key Enter\nwait idle\nkey F2\n");
  ASSERT_TRUE(refused);
  EXPECT_EQ(shown(Ru("Недопустимый выбор осей!")), 1);
  EXPECT_EQ(refused->record().AxisX, 3);
  EXPECT_EQ(refused->record().AxisY, 1);
}

TEST_F(ResearchWindowTest, F9AfterTheFilledGridOffersRefinementAndEndsAgainWhenCancelled) {
  auto saved = session("GRID.MOD", kFillGrid + "key F9\nwait idle\nkey Esc\nwait 100\nkey Enter\nwait idle\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(shown(kGridFilled), 2);
  EXPECT_EQ(saved->StoredNodes, 25);
  EXPECT_EQ(saved->record().NodeCount[1], 5);
}

TEST_F(ResearchWindowTest, F9WithRefinementHalvesTheStepAlongTheVisibleAxes) {
  auto saved = session("GRID.MOD", kFillGrid + "key F9\nwait idle\nkey Enter\nwait idle\nkey Enter\n" +
                                       "wait 600\nkey Enter\nwait idle\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(shown(kGridFilled), 2);
  EXPECT_EQ(saved->StoredNodes, 81);
}

TEST_F(ResearchWindowTest, ClosingAChangedResearchAsksWhetherToSaveIt) {
  // Switching the display mode changes the research; closing asks, and
  // Cancel keeps the window.
  const std::string changeMode = "mouse click left 600 80\nwait idle\nkey Down\nkey Enter\nwait idle\n";
  auto kept = session("GRID.MOD", kFillGrid + changeMode + "key Alt+F3\nwait idle\nkey Esc\nwait idle\nkey F2\n");
  ASSERT_TRUE(kept);
  EXPECT_EQ(shown(Ru("Сохранить исследование?")), 1);
  EXPECT_EQ(kept->record().DisplayMode, kShowTriangulation);
}

TEST_F(ResearchWindowTest, TheMaximumSearchWritesItsReportAndShowsItInTheViewer) {
  const test::CurrentDirectory here(dir_.path());
  // "max", criterion f, "абсолютный", then Esc closes the viewer.
  auto saved = session("GRID.MOD", kFillGrid + "mouse click left 555 70\nwait idle\nkey Enter\nwait idle\n" +
                                       "key Up\nkey Enter\nwait idle\nkey Esc\nwait idle\nkey F2\n");
  ASSERT_TRUE(saved);
  const std::string report = test::readFileText(dir_.path() / "$");
  EXPECT_NE(report.find(Ru("Найти max:f  - задача решена:")), std::string::npos) << report;
  EXPECT_NE(report.find("a = 2\r\nb = 2\r\nf = 8\r\ng = 0\r\n"), std::string::npos) << report;
}

TEST_F(ResearchWindowTest, ARightClickRunsTheModelAtThePointIntoATitledGraphWindow) {
  auto saved = session("OUT.MOD", "key Enter\nwait idle\nkey F9\nwait 800\nkey Enter\nwait idle\n"
                                  "mouse click right 200 120\nwait 200\n");
  ASSERT_TRUE(saved);
  std::vector<TGraphWindow*> graphs;
  for (TWindow* w : harness_->app().desktop()->windows()) {
    if (auto* g = dynamic_cast<TGraphWindow*>(w)) graphs.push_back(g);
  }
  ASSERT_EQ(graphs.size(), 1u);
  const std::string& title = graphs[0]->title();
  const std::string suffix = Ru(" при b=");
  const auto at = title.find(suffix);
  ASSERT_NE(at, std::string::npos) << title;
  // f = a t + b over t = 0 .. 1 at the clicked a and b.
  const float b = std::stof(title.substr(at + suffix.size()));
  const float a = std::stof(title.substr(title.find(" a=") + 3));
  const GraphStore& store = graphs[0]->graph().store;
  ASSERT_GT(store.SampleCount(), 10u);
  EXPECT_NEAR(store.Record(0)[0], b, 0.01);
  EXPECT_NEAR(store.Record(store.SampleCount() - 1)[0], a + b, 0.01);
}

TEST_F(ResearchWindowTest, EnterOpensTheParameterDialogWhoseRunDrawsTheGraphAtItsValues) {
  // Enter acts through the default button "dlg"; a = 1 typed, b stays 0.
  auto saved = session("OUT.MOD", "key Enter\nwait idle\nkey F9\nwait 800\nkey Enter\nwait idle\n"
                                  "key Enter\nwait idle\nkey End\nkey Backspace\ntype 1\nkey Enter\nwait 200\n"
                                  "key Esc\nwait idle\n");
  ASSERT_TRUE(saved);
  std::vector<TGraphWindow*> graphs;
  for (TWindow* w : harness_->app().desktop()->windows()) {
    if (auto* g = dynamic_cast<TGraphWindow*>(w)) graphs.push_back(g);
    EXPECT_NE(w->title(), Ru("Параметры:"));  // Esc closed the dialog
  }
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->title().find(Ru(" при")), std::string::npos);  // no suffix from the dialog
  const GraphStore& store = graphs[0]->graph().store;
  ASSERT_GT(store.SampleCount(), 10u);
  EXPECT_NEAR(store.Record(0)[0], 0, 1e-5);                          // f = a t + b at t = 0
  EXPECT_NEAR(store.Record(store.SampleCount() - 1)[0], 1, 1e-4);  // and at t = 1
}

TEST_F(ResearchWindowTest, LabelsSavedWithF2ComeBackWithTheSamePictureWhenTheStudyIsOpenedAgain) {
  const fs::path before = dir_.path() / "before.png";
  const fs::path after = dir_.path() / "after.png";
  auto saved = session("GRID.MOD", kFillGrid + "key F4\nwait idle\nkey F2\nwait idle\nsnapshot " +
                                       before.string() + "\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->record().LabelsShown, 1);
  EXPECT_FALSE(saved->labels.empty());
  // The result file is newer than the model: F9 continues from it.
  auto again = session("GRID.MOD", "key Enter\nwait idle\nkey F9\nwait 100\nkey Enter\nwait idle\nsnapshot " +
                                       after.string() + "\n", false);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->StoredNodes, 25);
  std::string error;
  const auto a = readPng(before, &error);
  const auto b = readPng(after, &error);
  ASSERT_TRUE(a && b) << error;
  int differences = 0;
  for (int y = 32; y < 300; ++y) {
    for (int x = 0; x < 500; ++x) differences += a->row(y)[x] != b->row(y)[x];
  }
  EXPECT_EQ(differences, 0);
}

TEST_F(ResearchWindowTest, OneParameterPutsTheCriterionOnTheYAxis) {
  auto saved = session("ONE.MOD", "key Enter\nwait idle\nkey F9\nwait 100\nkey Enter\nwait idle\nkey F2\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(saved->record().AxisX, 1);
  EXPECT_EQ(saved->record().AxisY, 2);
  EXPECT_EQ(saved->StoredNodes, 5);
  EXPECT_EQ(shown(kGridFilled), 1);
}

// The check marks of parameter i's value list as NodeMask holds them, one
// digit per grid value.
std::string ValueMarks(const ResearchRecord& r, int i) {
  std::string marks;
  for (int j = 1; j <= r.NodeCount[AxisSlot(i)]; ++j)
    marks += char('0' + ((r.NodeMask[AxisSlot(j)] >> (i - 1)) & 1));
  return marks;
}

// THREE.MOD shows c (X) and b (Y); a, the hidden parameter, has only its
// value list, the first of the three below " Параметры:".
const std::string kOpenHiddenList = "mouse click left 600 145\nwait idle\n";

TEST_F(ResearchWindowTest, TheValueListOfAHiddenParameterSetsItsGridValuesInTheSavedMask) {
  const struct {
    const char* keys;   // in the open list of a
    const char* marks;  // a's grid values 0, 1, 2 afterwards
  } cases[] = {
      {"key Esc\n", "100"},                       // the first value starts checked
      {"key Down\nkey Space\nkey Esc\n", "110"},  // 1 checked beside the first
      {"key Down\nkey Space\nkey Space\nkey Enter\n", "111"},
      {"key Space\nkey Enter\n", "010"},          // 0 cleared, Enter shows 1: the only one
      {"key Space\nkey Up\nkey Enter\n", "100"},  // nothing checked: the shown 0 counts
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    auto saved = session("THREE.MOD", kFillGrid + kOpenHiddenList + c.keys + "wait idle\nkey F2\n");
    ASSERT_TRUE(saved);
    const ResearchRecord& r = saved->record();
    ASSERT_EQ(r.AxisX, 3);
    ASSERT_EQ(r.AxisY, 2);
    EXPECT_EQ(ValueMarks(r, 1), c.marks);
    EXPECT_EQ(ValueMarks(r, 2), "100");  // the shown axes' lists were not touched
    EXPECT_EQ(ValueMarks(r, 3), "100");
  }
}

// Whether `text` stands somewhere in `area` of the picture as the 8 x 8 font
// draws it: one colour on its strokes, other colours between them.
bool ShowsText(const Canvas& shot, TRect area, const std::string& text) {
  Canvas glyphs(8 * int(text.size()), 8);
  glyphs.setColour(15);
  glyphs.outTextXY(0, 0, text);
  for (int y = area.a.y; y + 8 <= area.b.y; ++y) {
    for (int x = area.a.x; x + glyphs.width() <= area.b.x; ++x) {
      int colour = -1;
      bool same = true;
      for (int gy = 0; gy < 8 && same; ++gy) {
        for (int gx = 0; gx < glyphs.width() && same; ++gx) {
          if (glyphs.getPixel(gx, gy) != 15) continue;
          const int p = shot.getPixel(x + gx, y + gy);
          if (colour < 0) colour = p;
          same = p == colour;
        }
      }
      for (int gy = 0; gy < 8 && same; ++gy) {
        for (int gx = 0; gx < glyphs.width() && same; ++gx) {
          same = glyphs.getPixel(gx, gy) == 15 || shot.getPixel(x + gx, y + gy) != colour;
        }
      }
      if (same && colour >= 0) return true;
    }
  }
  return false;
}

TEST_F(ResearchWindowTest, TheSidePanelTheInformationPanelAndTheDialogsSpeakTheProgramsLanguage) {
  const struct {
    const char* en;
    const char* ru;
  } texts[] = {
      {"X axis", "Ось X"},
      {"Parameters:", "Параметры:"},
      {"Criteria:", "Показатели:"},
      {"=======if cond", "=======при усл"},
      {"don't replace", "не заменять"},
      {"view: full", "вид: полностью"},
      {"Finished", "Закончено"},
  };
  for (const Language language : {Language::English, Language::Russian}) {
    SCOPED_TRACE(int(language));
    language_ = language;
    const fs::path png = dir_.path() / "panel.png";
    const fs::path dialog = dir_.path() / "dialog.png";
    // Then the refinement dialog of F9 (cancelled: the round ends again at
    // once), and the two criteria refused as axes.
    ASSERT_TRUE(session("GRID.MOD",
                        kFillGrid + "snapshot " + png.string() + "\nkey F9\nwait idle\nsnapshot " +
                            dialog.string() + "\nkey Esc\nwait 100\nkey Enter\nwait idle\n" +
                            kOpenAxisX + "key Down\nkey Enter\nwait idle\n" + kOpenAxisY +
                            "key Down\nkey Down\nkey Down\nkey Enter\nwait idle\nkey Enter\n"));
    const bool english = language == Language::English;
    std::string error;
    const auto shot = readPng(png, &error);
    ASSERT_TRUE(shot) << error;
    const TRect panel(500, 12, 640, 468);
    for (const auto& t : texts) {
      EXPECT_EQ(ShowsText(*shot, panel, t.en), english) << t.en;
      EXPECT_EQ(ShowsText(*shot, panel, Ru(t.ru)), !english) << t.en;
    }
    const auto refine = readPng(dialog, &error);
    ASSERT_TRUE(refine) << error;
    const TRect screen(0, 0, 640, 480);
    EXPECT_EQ(ShowsText(*refine, screen, "along visible axes"), english);
    EXPECT_EQ(ShowsText(*refine, screen, Ru("по видимым осям")), !english);
    EXPECT_EQ(shown(english ? "Invalid choice of axes!" : Ru("Недопустимый выбор осей!")), 1);
    // The research's own messages: the grid full after the round, and again
    // after the refinement was cancelled.
    const std::string gridFilled =
        "The grid is full - the research is finished. To make the grid finer press ~F9~!";
    EXPECT_GE(shown(english ? gridFilled : kGridFilled), 1);
    EXPECT_EQ(shown(english ? kGridFilled : gridFilled), 0);
  }
}

TEST_F(ResearchWindowTest, TheGreyKeysMarkAllClearAllOrInvertAndClearingAllLeavesTheShownValue) {
  // a's list shows 2 (Down Down Enter) before the keys act when it opens again.
  const std::string showTwo =
      kOpenHiddenList + "key Down\nkey Down\nkey Enter\nwait idle\n" + kOpenHiddenList;
  const struct {
    std::string keys;
    const char* marks;
  } cases[] = {
      {kOpenHiddenList + "key Grey+\nkey Esc\n", "111"},
      {kOpenHiddenList + "key Grey*\nkey Esc\n", "011"},
      {kOpenHiddenList + "key Grey+\nkey Grey-\nkey Esc\n", "100"},
      {showTwo + "key Grey-\nkey Esc\n", "001"},  // only the shown value stays enabled
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keys);
    const fs::path png = dir_.path() / "slice.png";
    auto saved = session("THREE.MOD",
                         kFillGrid + c.keys + "wait idle\nsnapshot " + png.string() + "\nkey F2\n");
    ASSERT_TRUE(saved);
    EXPECT_EQ(ValueMarks(saved->record(), 1), c.marks);
    // The slice keeps its nodes: the isolines of f still cross the plot.
    std::string error;
    const auto shot = readPng(png, &error);
    ASSERT_TRUE(shot) << error;
    int white = 0;
    for (int y = 30; y < 440; ++y) {
      for (int x = 60; x < 480; ++x) white += shot->getPixel(x, y) == 15;
    }
    EXPECT_GT(white, 500);
  }
}

TEST_F(ResearchWindowTest, AValueListFollowsItsParametersGridWhenTheGridIsRefined) {
  // F9 on the filled grid refines along a (0, 1, 2 becomes 0, 0.5 ... 2);
  // the list of a then holds the five values, and End marks the last, 2.
  const fs::path png = dir_.path() / "list.png";
  auto saved =
      session("THREE.MOD", kFillGrid + "key F9\nwait idle\nkey Down\nkey Enter\nwait idle\n" +
                               "key Enter\nwait 600\nkey Enter\nwait idle\n" + kOpenHiddenList +
                               "snapshot " + png.string() + "\nkey End\nkey Space\nkey Esc\n" +
                               "wait idle\nkey F2\n");
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->record().NodeCount[1], 5);
  EXPECT_EQ(saved->StoredNodes, 45);
  EXPECT_EQ(ValueMarks(saved->record(), 1), "10001");
  std::string error;
  const auto shot = readPng(png, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_TRUE(
      ShowsText(*shot, TRect(500, 140, 640, 480), "1.5"));  // the open list shows the new values
}

TEST_F(ResearchWindowTest, SwitchingTheLanguageWhileTheWindowIsOpenRebuildsTheSidePanel) {
  // Options ("Настройки", Alt+Y on the Cyrillic layout), Language ("Язык",
  // z), English (the row above Russian).
  const fs::path png = dir_.path() / "switched.png";
  auto saved = session("GRID.MOD",
                       kFillGrid + "key Alt+Y\nkey z\nwait idle\nkey Up\nkey Enter\nwait idle\n" +
                           "snapshot " + png.string() + "\nkey F2\n");
  ASSERT_TRUE(saved);
  EXPECT_EQ(harness_->state().language, Language::English);
  std::string error;
  const auto shot = readPng(png, &error);
  ASSERT_TRUE(shot) << error;
  const TRect panel(500, 12, 640, 468);
  EXPECT_TRUE(ShowsText(*shot, panel, "X axis"));
  EXPECT_FALSE(ShowsText(*shot, panel, Ru("Ось X")));
  EXPECT_TRUE(ShowsText(*shot, panel, "view: full"));
  EXPECT_EQ(saved->record().AxisX, 2);  // the research as it was
  EXPECT_EQ(saved->StoredNodes, 25);
}

// The ">" button of the range cross on a 640-pixel screen: the X axis's
// maximum.
const std::string kWidenX = "mouse click left 624 44\nwait idle\n";

TEST_F(ResearchWindowTest, TheRangeDialogTakesOnlyANumberWithinItsRangeAndWidensTheGrid) {
  // A word is refused with the number line's message and the dialog stays
  // for the next try; 3 widens b from 0 ... 2 by two steps of 0.5, whose
  // nodes the sweeps then compute.
  const fs::path refusal = dir_.path() / "refusal.png";
  auto widened =
      session("GRID.MOD", kFillGrid + kWidenX + "type abc\nkey Enter\nwait idle\nsnapshot " +
                              refusal.string() + "\nkey Enter\nwait idle\ntype 3\nkey Enter\n" +
                              "wait 300\nkey Enter\nwait idle\nkey F2\n");
  ASSERT_TRUE(widened);
  EXPECT_EQ(widened->record().NodeCount[2], 7);
  EXPECT_FLOAT_EQ(widened->record().RangeMax[2], 3);
  EXPECT_EQ(widened->StoredNodes, 35);
  std::string error;
  const auto shot = readPng(refusal, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_TRUE(ShowsText(*shot, TRect(0, 0, 640, 480), Ru("Введите число от -1e+36 до 1e+36")));

  // Beyond the range, then Cancel: nothing changes.
  auto kept = session("GRID.MOD", kFillGrid + kWidenX +
                                      "type 1e40\nkey Enter\nwait idle\nkey Enter\nwait idle\n" +
                                      "key Esc\nwait idle\nkey F2\n");
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->record().NodeCount[2], 5);
  EXPECT_FLOAT_EQ(kept->record().RangeMax[2], 2);
  EXPECT_EQ(kept->StoredNodes, 25);
}

}  // namespace
}  // namespace velmo
