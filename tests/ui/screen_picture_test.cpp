// The composed screen compared pixel for pixel with a picture checked by
// eye: the desktop with two overlapping editor windows, a dialog and the
// File menu open. Set VELMO_UPDATE_FIXTURES=1 to write the picture anew.

#include <gtest/gtest.h>

#include <cstdlib>

#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/platform/png_image.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/editor.h"

namespace velmo {
namespace {

using test::UiHarness;

// The keys are only queued here; the menu opens while run() handles them. The picture therefore
// has to be taken from inside the loop, by the idle callback, and not after run() has returned,
// when Esc has already closed the menu.
Canvas composeScene() {
  UiHarness h;
  auto* desk = h.program.desktop();
  auto first = std::make_unique<TEditWindow>(TRect(16, 16, 360, 250), "SERVO.MOD", desk->lowestFreeNumber());
  first->editor()->buffer().setText("; servo drive with relay\nK = 2.5;\nFOR T = 0 TO 10 STEP 0.01\n  X: INTEG(K*E);\nnext\nOUTPUT X;");
  h.program.insertWindow(std::move(first));
  auto second = std::make_unique<TEditWindow>(TRect(220, 120, 600, 400), "MOTOR.PRO", desk->lowestFreeNumber());
  second->editor()->buffer().setText("J = 0.01\nR = 1.2\nL = 0.005");
  h.program.insertWindow(std::move(second));
  auto dialog = std::make_unique<TDialog>(TRect(330, 30, 610, 160), "Output mode");
  const TRect c = dialog->clientRect();
  dialog->insert(std::make_unique<TRadioButtons>(
      TRect(c.a.x + 8, c.a.y + 6, c.b.x - 8, c.a.y + 36),
      std::vector<std::string>{"~T~ime", "T~r~ack", "~I~zometr"}));
  dialog->insert(std::make_unique<TButton>(TRect(c.a.x + 40, c.b.y - 24, c.a.x + 120, c.b.y - 8), "O~k~", cmOK, true));
  dialog->insert(std::make_unique<TButton>(TRect(c.a.x + 136, c.b.y - 24, c.a.x + 216, c.b.y - 8), "~C~ancel", cmCancel));
  h.program.insertWindow(std::move(dialog));
  Canvas picture(1, 1);
  // Idle passes without an open menu are ignored, so a later one cannot replace the picture. The
  // flush comes before the copy so that the presented screen holds what has been drawn so far.
  h.program.onIdle = [&] {
    if (h.program.menuBar()->openIndex() < 0) return;
    h.program.flushScreen();
    picture = h.backend.presentedScreen();
  };
  h.key(key::altLetter('F'));
  h.key(key::kDown);
  // This idle pass lies between opening the menu and Esc; it is the moment at which the callback
  // finds the menu open.
  h.idleOnce();
  h.key(key::kEsc);
  h.run();
  return picture;
}

TEST(ScreenPicture, DesktopWithMenuDialogAndOverlappingWindows) {
  const Canvas screen = composeScene();
  // If the menu never opened, the picture is still the 1 by 1 canvas it started as, and the test
  // stops here.
  ASSERT_EQ(screen.width(), 640);
  const auto fixture = test::fixturePath("ui/desktop_menu_dialog.png");
  // After writing, the test goes on to read the file back and compare it, so an update run also
  // checks the PNG round trip.
  if (std::getenv("VELMO_UPDATE_FIXTURES")) {
    std::string error;
    ASSERT_TRUE(writePng(screen, fixture, &error)) << error;
  }
  std::string error;
  const auto expected = readPng(fixture, &error);
  ASSERT_TRUE(expected) << error;
  ASSERT_EQ(expected->width(), screen.width());
  ASSERT_EQ(expected->height(), screen.height());
  // The counter rises for each differing pixel, but only the first five are printed, which keeps a
  // badly wrong screen from flooding the log.
  int differences = 0;
  for (int y = 0; y < screen.height(); ++y)
    for (int x = 0; x < screen.width(); ++x)
      if (screen.row(y)[x] != expected->row(y)[x] && differences++ < 5)
        ADD_FAILURE() << "pixel " << x << "," << y << ": " << int(screen.row(y)[x]) << " instead of "
                      << int(expected->row(y)[x]);
  EXPECT_EQ(differences, 0);
}

}  // namespace
}  // namespace velmo
