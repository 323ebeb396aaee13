// The save questions of changed editors in the whole application: asked
// by F9 for the other editors, by Alt+X and by a script's quit, one after
// the other, and each answer is carried out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "app/model_commands.h"
#include "graphs/window/graph_window.h"
#include "tests/app/app_harness.h"
#include "tests/support/test_support.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::AppHarness;

class SaveQuestionsTest : public ::testing::Test {
 protected:
  SaveQuestionsTest() {
    for (const char* name : {"A.MOD", "B.MOD"}) {
      fs::copy_file(test::fixturePath("app/run/STEP.MOD"), dir_ / name);
      files_.push_back((dir_ / name).string());
    }
    original_ = test::readFileText(files_[0]);
  }
  static AppState english() {
    AppState state;
    state.language = Language::English;
    return state;
  }
  // The title dialog, then a digit typed into each editor (B is in front
  // after the start; F6 brings A forward).
  static std::string changeBoth() { return "key Enter\nwait idle\ntype 1\nkey F6\ntype 2\n"; }
  // Ctrl+F4 fills the desktop with windows behind the editors until its
  // vector of subviews is full, so that the first question's dialog makes
  // it move: a loop holding on to the old one reads freed memory.
  static void fillDesktopOnCtrlF4(AppHarness& h) {
    h.app().setCommandHandler(cmCalculator, [&h](TEvent&) {
      TDesktop* desktop = h.app().desktop();
      TView* front = desktop->current();
      while (desktop->subviews().size() < desktop->subviews().capacity()) {
        TWindow* w = h.app().insertWindow(std::make_unique<TWindow>(TRect(0, 0, 100, 60), "pad", wnNoNumber));
        desktop->makeLast(w);
      }
      if (front) front->select();
      return true;
    });
  }

  test::TempDir dir_;
  std::vector<std::string> files_;
  std::string original_;
};

TEST_F(SaveQuestionsTest, F9AsksAboutAnotherChangedEditorAndThenRuns) {
  AppHarness h(english());
  ModelCommands commands(h.app());
  fillDesktopOnCtrlF4(h);
  // B changed, A in front unchanged: F9 asks about B (Yes), then runs A.
  h.script("key Enter\nwait idle\ntype 1\nkey F6\nkey Ctrl+F4\nkey F9\nwait idle\nkey y\nwait 400\n");
  h.run(false, files_);
  EXPECT_EQ(test::readFileText(files_[1]), "1" + original_);
  EXPECT_EQ(test::readFileText(files_[0]), original_);
  int graphs = 0;
  for (TWindow* w : h.app().desktop()->windows()) graphs += dynamic_cast<TGraphWindow*>(w) != nullptr;
  EXPECT_EQ(graphs, 1);
}

TEST_F(SaveQuestionsTest, AltXAndAScriptedQuitAskForEveryChangedEditor) {
  struct Case {
    const char* quit;
    const char* answers;  // for B (asked first: it is further back), then A
    std::string onDiskA, onDiskB;
  };
  const std::vector<Case> cases = {
      {"key Alt+X", "key y\nkey y\n", "2", "1"},
      {"quit", "key y\nkey y\n", "2", "1"},
      {"quit", "key n\nkey y\n", "2", ""},
      {"quit", "key y\nkey n\n", "", "1"},
  };
  for (const Case& c : cases) {
    for (const std::string& f : files_) fs::copy_file(test::fixturePath("app/run/STEP.MOD"), f,
                                                     fs::copy_options::overwrite_existing);
    AppHarness h(english());
    fillDesktopOnCtrlF4(h);
    h.script(changeBoth() + "key Ctrl+F4\n" + c.quit + "\nwait idle\n" + c.answers + "wait idle\n");
    h.run(false, files_);
    const std::string label = std::string(c.quit) + " / " + c.answers;
    EXPECT_EQ(test::readFileText(files_[0]), c.onDiskA + original_) << label;
    EXPECT_EQ(test::readFileText(files_[1]), c.onDiskB + original_) << label;
  }
}

TEST_F(SaveQuestionsTest, CancelAtAScriptedQuitKeepsTheProgramAndTheText) {
  AppHarness h(english());
  bool laterKeyReached = false;
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    laterKeyReached = true;
    return true;
  });
  h.script(changeBoth() + "quit\nwait idle\nkey Esc\nwait idle\nkey Ctrl+F4\nwait idle\n");
  h.run(false, files_);
  EXPECT_TRUE(laterKeyReached);
  // Nothing was saved by the refused quit.
  EXPECT_EQ(test::readFileText(files_[1]), original_);
}

}  // namespace
}  // namespace velmo
