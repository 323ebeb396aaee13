// Ctrl+P and Printer setup through the real event loop: which questions
// come, which view is printed, the PCX file against the screen it was read
// from, the printer's byte stream in its device file, printer trouble, and
// the setup dialog keeping or taking its settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "app/printing.h"
#include "app/screen_print.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "print/pcx_file.h"
#include "print/printer_checker_ui.h"
#include "print/printer_codes.h"
#include "print/printer_setup_dialog.h"
#include "tests/app/app_harness.h"
#include "tests/print/pcx_decode.h"
#include "tests/support/test_support.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/window.h"

namespace velmo {
namespace {

using test::AppHarness;

// Puts the Printer setup command on the key S, as the Options menu does.
class SetupKeyWindow : public TWindow {
 public:
  explicit SetupKeyWindow(const TRect& bounds) : TWindow(bounds, "EDIT.MOD", 2) {}
  // The key is cleared and the command queued, so the dialog is opened by the event loop as it
  // would be from the menu, not from inside this handler. Other events go on to TWindow.
  void handleEvent(TEvent& event) override {
    if (event.what == evKeyDown && event.keyDown.charCode == 'S') {
      clearEvent(event);
      putEvent(TEvent::command(cmPrinterSetup));
      return;
    }
    TWindow::handleEvent(event);
  }
};

// Keeps the printed bytes in memory and reports success for each write, to build the stream a
// device file is compared with.
class RecordingPort : public PrinterPort {
 public:
  int write(std::string_view bytes) override {
    out.append(bytes);
    return 0;
  }
  std::string out;
};

// Answers Go whatever it is asked, so the reference print runs through without a dialog.
class GoChecker : public PrinterChecker {
 public:
  PrinterCheck check(int, bool) override { return PrinterCheck::Go; }
};

// Tests run inside a fresh directory, so an offered name without a path is written there. inDir_
// is built from dir_ and must stay declared after it.
class PrintScreenTest : public ::testing::Test {
 protected:

  // Opens a window with 20 samples of a parabola, from (0, 0) to (19, 18.05), so that there is
  // something dark to print. The application owns the window; the returned pointer is only
  // borrowed. EXPECT is used because ASSERT cannot stand in a function that returns a value.
  TGraphWindow* openGraph(AppHarness& h, const TRect& bounds) {
    auto view = std::make_unique<TGraphView>(h.memory(), 2, 0);
    for (int k = 0; k < 20; ++k) {
      const std::vector<float> values = {float(k), float(k * k) / 20};
      EXPECT_TRUE(view->AppendSample(k, values));
    }
    return static_cast<TGraphWindow*>(
        h.app().insertWindow(std::make_unique<TGraphWindow>(bounds, "MODEL.GR1", 1, std::move(view))));
  }
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

  // The screen as last shown, read as printing reads it.
  static ScreenArea shownArea(AppHarness& h, const TView* view) {
    // Reads the last presented screen, which is still there after run() returns. Call it once the
    // dialogs are closed, or they may be part of the area.
    return AreaOfView(view, h.backend().presentedScreen());
  }

  test::TempDir dir_;
  test::CurrentDirectory inDir_{dir_.path()};
};

TEST_F(PrintScreenTest, AGraphWindowFillingTheDesktopAsksOnlyTargetAndOrientation) {
  AppHarness h;
  // The window covers the whole desktop, so the question of what to print does not come and the
  // script has no key for it.
  TGraphWindow* window = openGraph(h, h.app().desktop()->getExtent());
  // Target: file (preset); orientation: portrait (preset); then the name.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Enter\nkey Enter\ntype " + path("G.PCX") +
           "\nkey Enter\nwait idle\n");
  h.run();
  EXPECT_TRUE(h.messages().empty());
  const auto picture = test::DecodePcx(test::readFileText(dir_ / "G.PCX"));
  ASSERT_TRUE(picture);
  // The graph view, pixel for pixel as the screen shows it.
  const ScreenArea area = shownArea(h, window->viewToPrint());
  ASSERT_EQ(picture->width, area.width);
  ASSERT_EQ(picture->height, area.height);
  EXPECT_LT(area.width, window->size.x) << "the view inside the frame, not the window";
  int dark = 0;
  for (int y = 0; y < area.height; ++y) {
    for (int x = 0; x < area.width; ++x) {
      // The two sides have opposite senses: the picture marks white pixels, the area dark ones.
      ASSERT_EQ(picture->white[y][x], !area.dark(x, y)) << x << "," << y;
      dark += area.dark(x, y) ? 1 : 0;
    }
  }
  EXPECT_GT(dark, 0);
  EXPECT_EQ(h.app().helpCtx, hcApplication) << "the help context is back";
}

TEST_F(PrintScreenTest, ASmallerWindowAsksWhatToPrintAndTheWholeScreenTurns) {
  AppHarness h;
  // Smaller than the desktop, so a question about what to print comes between target and
  // orientation. The script answers it with the first Down and Enter, and the orientation with the
  // second.
  openGraph(h, TRect(20, 20, 300, 200));
  // Target file; "Весь экран"; landscape; the offered name is the title's.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Enter\nkey Down\nkey Enter\nkey Down\nkey Enter\nkey Enter\n"
           "wait idle\n");
  h.run();
  EXPECT_TRUE(h.messages().empty());
  const auto picture = test::DecodePcx(test::readFileText(dir_ / "MODEL.PCX"));
  ASSERT_TRUE(picture);
  const ScreenArea desk = shownArea(h, h.app().desktop());
  ASSERT_EQ(picture->width, desk.height);
  ASSERT_EQ(picture->height, desk.width);
  // The picture is the screen turned a quarter counterclockwise: row r is screen column width - 1
  // - r read from top to bottom. The top row is thus the rightmost screen column, and pixel (0, 0)
  // is the screen's top right corner.
  for (int r = 0; r < picture->height; ++r)
    for (int c = 0; c < picture->width; ++c) ASSERT_EQ(picture->white[r][c], !desk.dark(desk.width - 1 - r, c));
}

TEST_F(PrintScreenTest, WithoutAWindowTheDesktopGoesToScreenPcx) {
  AppHarness h;
  // The three Enters after Ctrl+P accept the target, the orientation and the offered name; with no
  // window there is nothing to choose between.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Enter\nkey Enter\nkey Enter\nwait idle\n");
  h.run();
  const auto picture = test::DecodePcx(test::readFileText(dir_ / "SCREEN.PCX"));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, h.app().desktop()->size.x);
  EXPECT_EQ(picture->height, h.app().desktop()->size.y);
}

TEST_F(PrintScreenTest, AFailedWriteSaysSoAndCancelWritesNothing) {
  AppHarness h;
  openGraph(h, h.app().desktop()->getExtent());
  // The directory does not exist, so the file cannot be created. The Enter after the wait closes
  // the error box, before the next Ctrl+P.
  const std::string bad = path("missing/G.PCX");
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Enter\nkey Enter\ntype " + bad +
           "\nkey Enter\nwait idle\nkey Enter\n"
           // Cancelled at the name, then at the orientation, then at once.
           "key Ctrl+P\nkey Enter\nkey Enter\nkey Esc\nwait idle\n"
           "key Ctrl+P\nkey Enter\nkey Esc\nwait idle\nkey Ctrl+P\nkey Esc\nwait idle\n");
  h.run();
  // Just the failed write gives a message; the three cancelled rounds end silently.
  ASSERT_EQ(h.messages().size(), 1u);
  // The fixed text is in CP866, while the file name is appended as it was typed.
  EXPECT_EQ(h.messages()[0], "\x03" + utf8ToCp866("Ошибка записи файла ~") + bad);
  // MODEL.PCX is the name offered for the window MODEL.GR1, so this is the file a cancelled round
  // would have left.
  EXPECT_FALSE(std::filesystem::exists(dir_ / "MODEL.PCX"));
  EXPECT_EQ(h.app().helpCtx, hcApplication);
}

TEST_F(PrintScreenTest, ThePrinterGetsTheViewsBitImageInItsDeviceFile) {
  AppState state;
  state.printerDevice = path("printer.prn");
  state.printer.printerType = PrinterSettings::kIbm;
  state.printer.graphPlacement = 1;  // the orientation question's preset
  AppHarness h(state);
  TGraphWindow* window = openGraph(h, h.app().desktop()->getExtent());
  // Down moves the target from file to printer. No file name is asked for then, so the second
  // Enter, which accepts the orientation, starts the print.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Down\nkey Enter\nkey Enter\nwait idle\n");
  h.run();
  EXPECT_TRUE(h.messages().empty());
  RecordingPort expected;
  GoChecker go;
  // Prints the same view again into memory, with the same settings and orientation 1. The device
  // file must match it byte for byte.
  ASSERT_EQ(PrintViewImage(shownArea(h, window->viewToPrint()), state.printer, 1, 350, expected, go),
            PrintResult::Printed);
  EXPECT_EQ(test::readFileText(dir_ / "printer.prn"), expected.out);
  EXPECT_EQ(h.state().printer.graphPlacement, 1);
  EXPECT_TRUE(h.backend().mouseVisible());
}

TEST_F(PrintScreenTest, AKeyWhilePrintingAsksWhetherToCancel) {
  AppState state;
  state.printerDevice = path("printer.prn");
  AppHarness h(state);
  TGraphWindow* window = openGraph(h, h.app().desktop()->getExtent());
  // The key x waits while the first band prints; Enter answers Yes.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Down\nkey Enter\nkey Enter\nkey x\nkey Enter\nwait idle\n");
  h.run();
  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_EQ(h.messages()[0], CancelPrintingText().russian);
  const ScreenArea area = shownArea(h, window->viewToPrint());
  // The state keeps its default printer type, whose reset is the one for type 0.
  const std::string reset = ResetPrinterBytes(0);
  // The reset, the first band, and the reset of the cancel.
  EXPECT_EQ(test::readFileText(dir_ / "printer.prn").size(), reset.size() + 5 + 30 + area.width + 2 + reset.size());
}

TEST_F(PrintScreenTest, APrinterThatIsNotReadyAsksAndCancelEnds) {
  AppState state;
  // As the directory is missing, the retry fails just like the first attempt.
  state.printerDevice = path("missing/printer.prn");
  AppHarness h(state);
  openGraph(h, h.app().desktop()->getExtent());
  // OK retries once, then Cancel gives up.
  h.script("key Enter\nwait idle\nkey Ctrl+P\nkey Down\nkey Enter\nkey Enter\nwait idle\nkey Enter\nwait idle\n"
           "key Esc\nwait idle\n");
  h.run();
  // One message for the first attempt and one for the retry; Esc on the second ends the print
  // without a third.
  ASSERT_EQ(h.messages().size(), 2u);
  EXPECT_EQ(h.messages()[0], PrinterNotReadyText().russian);
  EXPECT_EQ(h.messages()[1], PrinterNotReadyText().russian);
  EXPECT_EQ(h.app().helpCtx, hcApplication);
}

TEST_F(PrintScreenTest, PrinterSetupTakesTheChoicesAndCancelKeepsThem) {
  AppHarness h;
  h.app().insertWindow(std::make_unique<SetupKeyWindow>(TRect(0, 0, 200, 100)));
  // The second round counts its Down keys from the defaults. Had the cancelled round kept its
  // changes, the same keys would end on other choices: the width, for example, would start at 1
  // instead of 0 and not arrive at 2 in two steps.
  h.script("key Enter\nwait idle\n"
           // Cancelled after changing everything.
           "key S\nwait idle\nkey Down\nkey Tab\nkey Down\nkey Tab\nkey Down\nkey Tab\ntype /dev/null\nkey Esc\n"
           "wait idle\n"
           // Confirmed: IBM, 137 mm, vertical, a print program.
           "key S\nwait idle\nkey Down\nkey Tab\nkey Down\nkey Down\nkey Tab\nkey Down\nkey Tab\n"
           // A print command without a program is refused, then mended.
           "type |\nkey Enter\nwait idle\nkey Enter\nwait idle\ntype |lp -o raw\nkey Enter\nwait idle\n");
  h.run();
  ASSERT_EQ(h.messages().size(), 0u) << "the refusal is the input line's own box";
  // Starts from the defaults and sets just the three choices, so the comparison also shows that
  // the dialog leaves the other settings alone.
  PrinterSettings chosen;
  chosen.printerType = PrinterSettings::kIbm;
  chosen.printWidth = 2;
  chosen.graphPlacement = 1;
  EXPECT_EQ(h.state().printer, chosen);
  EXPECT_EQ(h.state().printerDevice, "|lp -o raw");
}

TEST_F(PrintScreenTest, WhilePrintingTheStatusLineOffersOnlyTheInterruption) {
  AppHarness h;
  openGraph(h, h.app().desktop()->getExtent());
  // Lets the application start and settle. The event loop has ended after run(), so the test sets
  // the help context and calls update() itself.
  h.script("key Enter\nwait idle\n");
  h.run();
  TStatusLine& status = *h.app().statusLine();
  // Remembered before the change, so the last check can tell that the earlier definition returns
  // without naming its number.
  const int graphDefinition = status.currentDefinition();
  h.app().helpCtx = hcPrinting;
  status.update();
  EXPECT_EQ(status.currentDefinition(), 5) << "the printing definition, whatever view has the focus";
  h.app().helpCtx = hcApplication;
  status.update();
  EXPECT_EQ(status.currentDefinition(), graphDefinition);
}

TEST_F(PrintScreenTest, TextFilesGoToThePrinterDeviceWithTheIbmReset) {
  AppState state;
  state.printerDevice = path("text.prn");
  state.printer.printerType = PrinterSettings::kSevenPin;  // the text path ignores it
  AppHarness h(state);
  h.script("key Enter\nwait idle\n");
  h.run();
  // The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
  // before it is printed. Binary mode keeps the CR LF pairs as written.
  std::ofstream(dir_ / "$", std::ios::binary) << "line 1\r\nline 2\r\n";
  // Delete as disposal makes the printed file disappear, which is checked below; 0 means success.
  EXPECT_EQ(h.app().textPrinter().PrintTextFile(h.app(), path("$"), PrintedFileDisposal::Delete, true), 0);
  EXPECT_EQ(test::readFileText(dir_ / "text.prn"), ResetPrinterBytes(PrinterSettings::kIbm) + "line 1\r\nline 2\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir_ / "$"));
  EXPECT_TRUE(h.app().desktop()->windows().empty()) << "the wait box is gone";
}

// The box is 400 by 160 in each mode and only its vertical place changes: 3 to 163, 60 to 220, 120
// to 280. Mode 5 gets the same place as mode 1.
TEST(PrinterSetup, BoundsPerScreenMode) {
  EXPECT_EQ(PrinterSetupBounds(0), TRect(120, 3, 520, 163));
  EXPECT_EQ(PrinterSetupBounds(1), TRect(120, 60, 520, 220));
  EXPECT_EQ(PrinterSetupBounds(2), TRect(120, 120, 520, 280));
  EXPECT_EQ(PrinterSetupBounds(5), TRect(120, 60, 520, 220));
}

// PCX takes the place of the title's extension and the directory stays. Titles of two or three
// characters have no extension to replace, so PCX is appended to them without a dot.
TEST(PrintScreen, PcxNamesFromWindowTitles) {
  EXPECT_EQ(PcxFileNameFor(nullptr), "SCREEN.PCX");
  const TWindow model(TRect(0, 0, 100, 100), "/home/me/SERVO.MOD", 1);
  EXPECT_EQ(PcxFileNameFor(&model), "/home/me/SERVO.PCX");
  const TWindow shortTitle(TRect(0, 0, 100, 100), "AB", 1);
  EXPECT_EQ(PcxFileNameFor(&shortTitle), "ABPCX");
  const TWindow three(TRect(0, 0, 100, 100), "ABC", 1);
  EXPECT_EQ(PcxFileNameFor(&three), "ABCPCX");
}

}  // namespace
}  // namespace velmo
