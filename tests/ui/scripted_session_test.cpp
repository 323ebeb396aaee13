// A whole session from a headless script, as a user would run it: open a
// file in an editor, type, save, use a menu, answer a message box and
// leave with Alt+X.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/editor.h"

namespace velmo {
namespace {

TEST(ScriptedSession, EditSaveMenuMessageBoxAndExit) {
  test::TempDir dir;
  const auto path = dir / "PI.MOD";
  std::ofstream(path, std::ios::binary) << "K = 1;\r\n";
  test::UiHarness h;
  auto* desk = h.program.desktop();
  h.program.insertWindow(std::make_unique<TEditWindow>(desk->getExtent(), path.string(), desk->lowestFreeNumber()));
  ASSERT_TRUE(h.backend.loadScript(
      "key Ctrl+End\n"
      "type Ti = 0.5;\n"
      "key F2\n"            // save: the old text becomes PI.BAK
      "type  ; more\n"      // modified again
      "key Alt+W\n"         // the Window menu
      "type c\n"            // Close: the editor asks whether to save
      "wait idle\n"
      "type n\n"            // No
      "key Alt+X\n"
      "key F9\n"))          // never read
      << h.backend.error();
  std::string asked;
  h.program.onIdle = [&] {
    if (auto* w = dynamic_cast<TWindow*>(h.program.modalView())) asked = w->title();
  };
  EXPECT_EQ(h.program.run(), cmQuit);
  EXPECT_EQ(asked, "~ Confirm ");
  EXPECT_TRUE(desk->windows().empty());
  EXPECT_EQ(test::readFileText(path), "K = 1;\r\nTi = 0.5;");
  EXPECT_EQ(test::readFileText(dir / "PI.BAK"), "K = 1;\r\n");
  EXPECT_FALSE(h.backend.queueEmpty());
}

}  // namespace
}  // namespace velmo
