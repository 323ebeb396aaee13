// The help viewer on our own help texts, through the event loop.

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/support/test_support.h"
#include "ui/platform/canvas.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/help_source.h"
#include "ui/toolkit/help_viewer.h"

namespace velmo {
namespace {

using test::UiHarness;

// The help file the build makes from our help sources.
HelpFile projectHelp() {
  // Failure is checked with EXPECT because gtest's ASSERT macros need a function returning void.
  // The empty HelpFile then lets the caller go on without dereferencing an empty result.
  std::string error;
  auto help = readHelpFile(VELMO_HELP_FILE, error);
  EXPECT_TRUE(help) << error;
  return help ? *help : HelpFile{};
}

std::string writeHelp(const test::TempDir& dir, const HelpFile& help) {
  const auto path = dir / "vhelp.hlp";
  const auto bytes = encodeHelpFile(help);
  // Binary mode keeps the encoded bytes unchanged. The stream is a temporary, so the file is
  // flushed and closed at the end of this statement, before a caller opens the path.
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                              static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

TEST(HelpTexts, OurHelpHasContentsLicenceAndQuestionsInBothLanguages) {
  const HelpFile help = projectHelp();
  // ASSERT stops the test at a missing topic, so the lookup of the licence title below cannot
  // dereference null.
  for (int topic : {kHelpContentsTopic, kHelpLicenceTopic, kHelpFaqTopic, 1, 2, 3, 4, 5, 6, 10, 11, 12})
    ASSERT_NE(help.find(topic), nullptr) << topic;
  for (const auto& t : help.topics) {
    EXPECT_FALSE(t.title.english.empty()) << t.number;
    EXPECT_FALSE(t.title.russian.empty()) << t.number;
    EXPECT_FALSE(t.text.english.empty()) << t.number;
    EXPECT_FALSE(t.text.russian.empty()) << t.number;
  }
  EXPECT_EQ(help.find(kHelpLicenceTopic)->title.english, "Licence statement");
}

// Keys are queued before helpViewer runs, and the idle callback records the topic while the help
// window is modal. The idle step therefore has to stand before Esc. At other times the cast gives
// null and the last recorded topic stays.
TEST(HelpViewer, FollowsReferencesAndGoesBack) {
  test::TempDir dir;
  const std::string file = writeHelp(dir, projectHelp());
  UiHarness h;
  int shownAtIdle = -1;
  h.program.onIdle = [&] {
    if (auto* w = dynamic_cast<THelpWindow*>(h.program.modalView())) shownAtIdle = w->viewer()->currentTopic();
  };
  // The first reference starts out selected, so one Tab reaches the second.
  h.key(key::kTab);      // the second reference of the contents: the Model menu
  h.key(key::kEnter);
  h.key(key::kTab);      // its only reference: the calculator
  h.key(key::kEnter);
  h.key(key::altFKey(1)); // back to the Model menu
  h.idleOnce();
  h.key(key::kEsc);
  h.quit();
  helpViewer(h.program, cmHelp, 0, file);
  EXPECT_EQ(shownAtIdle, 2);
  // Going back removes the topic that was left, so the history ends with the one shown.
  EXPECT_EQ(h.program.helpHistory(), (std::vector<int>{0, 2}));

  // The application's previous-topic command, from outside the viewer.
  UiHarness again;
  // The last entry stands for the topic seen most recently. Stepping back from 13 leads to 2, and
  // the context 0 passed below does not choose the topic.
  again.program.helpHistory() = {0, 2, 13};
  again.idleOnce();
  again.key(key::kEsc);
  again.quit();
  again.program.onIdle = [&] {
    if (auto* w = dynamic_cast<THelpWindow*>(again.program.modalView())) shownAtIdle = w->viewer()->currentTopic();
  };
  helpViewer(again.program, cmPrevHelp, 0, file);
  EXPECT_EQ(shownAtIdle, 2);

  UiHarness direct;
  direct.idleOnce();
  direct.key(key::kEsc);
  direct.quit();
  direct.program.onIdle = [&] {
    if (auto* w = dynamic_cast<THelpWindow*>(direct.program.modalView())) shownAtIdle = w->viewer()->currentTopic();
  };
  helpViewer(direct.program, cmHelp, kHelpFaqTopic, file);
  EXPECT_EQ(shownAtIdle, kHelpFaqTopic);
}

TEST(HelpViewer, ShowsTheTopicInTheProgramsLanguage) {
  const HelpFile help = projectHelp();
  // Declared before the harness, so the history and the help outlive the window that is given
  // them.
  std::vector<int> history;
  UiHarness h;
  h.language = Language::Russian;
  auto window = std::make_unique<THelpWindow>(TRect(0, 0, 400, 300), help, history);
  // Fetched before the move below, which leaves the unique_ptr empty; the raw pointer stays usable
  // while the program owns the window.
  THelpViewer* viewer = window->viewer();
  h.program.insertWindow(std::move(window));
  ASSERT_TRUE(viewer->showTopic(kHelpLicenceTopic));
  // The page starts with the topic's title, so its first line shows which language was taken.
  EXPECT_EQ(viewer->page().lines.front(), help.find(kHelpLicenceTopic)->title.russian);
  // An unknown number is refused and the topic on show stays.
  EXPECT_FALSE(viewer->showTopic(9999));
  EXPECT_EQ(viewer->currentTopic(), kHelpLicenceTopic);
}

// The help as F1 opens it follows the language setting.
TEST(HelpViewer, F1HelpIsInTheProgramsLanguage) {
  test::TempDir dir;
  const HelpFile help = projectHelp();
  const std::string file = writeHelp(dir, help);
  for (Language language : {Language::Russian, Language::English}) {
    // A new harness for each language, so no history or queued key carries over from the pass
    // before.
    UiHarness h;
    h.language = language;
    std::string first;
    h.program.onIdle = [&] {
      // Copied while the window is open, since the page is out of reach once helpViewer returns.
      if (auto* w = dynamic_cast<THelpWindow*>(h.program.modalView())) first = w->viewer()->page().lines.front();
    };
    h.idleOnce();
    h.key(key::kEsc);
    h.quit();
    helpViewer(h.program, cmHelp, kHelpFaqTopic, file);
    EXPECT_EQ(first, help.find(kHelpFaqTopic)->title.pick(language));
  }
}

// Paragraphs are wrapped once, to the window: a wide window gets lines longer
// than those of the source, a narrow one none longer than it holds, and a
// window that changes its size wraps again.
TEST(HelpViewer, ParagraphsAreWrappedToTheWindow) {
  const HelpFile help = projectHelp();
  std::vector<int> history;
  UiHarness h;
  auto window = std::make_unique<THelpWindow>(TRect(0, 0, 1000, 300), help, history);
  THelpViewer* viewer = window->viewer();
  TWindow* shown = h.program.insertWindow(std::move(window));
  ASSERT_TRUE(viewer->showTopic(kHelpFaqTopic));
  // Reads the page afresh at each call, so it can be used before and after the resize.
  auto longest = [&] {
    std::size_t n = 0;
    for (const std::string& line : viewer->page().lines) n = std::max(n, line.size());
    return static_cast<int>(n);
  };
  EXPECT_GT(longest(), 80);
  shown->changeBounds(TRect(0, 0, 300, 300));
  Canvas canvas(1000, 300);
  // Drawn directly into a canvas of its own, without the event loop, before the lines are measured
  // again.
  viewer->draw(canvas);
  // Derived from the viewer's own width rather than the window's 300. A viewer 280 wide, for
  // example, would give 280 / 8 - 1 = 34 columns.
  const int columns = viewer->size.x / 8 - 1;
  EXPECT_LE(longest(), columns);
  // The lower bound shows that the width is really used: with 34 columns the longest line must
  // have 25 to 34 characters, so text wrapped far too narrowly fails too.
  EXPECT_GT(longest(), columns - 10);
}

TEST(HelpViewer, AMissingHelpFileIsReported) {
  test::TempDir dir;
  UiHarness h;
  std::string title;
  h.program.onIdle = [&] {
    // Casts to TWindow and not THelpWindow, because the modal view expected here is the error box.
    if (auto* w = dynamic_cast<TWindow*>(h.program.modalView())) title = w->title();
  };
  // The title has to be read at idle before Enter dismisses the box.
  h.idleOnce();
  h.key(key::kEnter);
  h.quit();
  // Nothing creates this file in the temporary directory, so opening the help has to fail.
  helpViewer(h.program, cmHelp, 0, (dir / "none.hlp").string());
  EXPECT_EQ(title, "~ Error ");
}

}  // namespace
}  // namespace velmo
