// The application through the real event loop on the headless backend:
// start-up, menus, option dialogs, setup files, the transcoder, the second
// video page and the exit report.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>

#include "app/config_file.h"
#include "app/config_messages.h"
#include "app/idle_indicator.h"
#include "app/idle_indicator_view.h"
#include "app/interactive.h"
#include "app/keyboard_transcoder.h"
#include "model/core/cp866.h"
#include "tests/app/app_harness.h"
#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"
#include "ui/platform/screen_mode.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layout.h"

namespace velmo {
namespace {

using test::AppHarness;

// A window that keeps the characters typed into it and the broadcasts it saw.
class RecorderWindow : public TWindow {
 public:
  RecorderWindow() : TWindow(TRect(40, 40, 300, 200), "recorder", 1) {}
  // Printable characters are recorded and cleared, so nothing else acts on them. Broadcasts are
  // recorded but still passed on, as are control keys, because the window has to go on behaving
  // like an ordinary one.
  void handleEvent(TEvent& event) override {
    if (event.what == evKeyDown && event.keyDown.charCode >= 32) {
      typed.push_back(static_cast<char>(event.keyDown.charCode));
      clearEvent(event);
      return;
    }
    if (event.what == evBroadcast) broadcasts.push_back(event.message.command);
    TWindow::handleEvent(event);
  }
  std::string typed;
  std::vector<int> broadcasts;
};

// Keys that pick row `row` of the radio-button dialog in front and confirm:
// to the first row, then down.
std::string chooseRow(int row) {
  // For row 2 this gives eight Up, one Down, one Up, two Down and Enter. It relies on Up stopping
  // at the first row; eight of them are enough for a list of nine rows.
  std::string keys;
  // Down and Up once more so that the first row is chosen even when the
  // highlight started on it.
  for (int i = 0; i < 8; ++i) keys += "key Up\n";
  keys += "key Down\nkey Up\n";
  for (int i = 0; i < row; ++i) keys += "key Down\n";
  return keys + "key Enter\n";
}

// The start leaves the current directory where Save Setup writes; every test
// runs in a fresh one.
class MainAppTest : public ::testing::Test {
 protected:
  // The old directory is remembered before the change. TearDown goes back to it while dir_ still
  // exists, so the temporary directory is no longer the current one when the members are
  // destroyed.
  void SetUp() override {
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  // The application takes over the window; the tests read the returned pointer after run, so the
  // window has to stay open until then.
  RecorderWindow* addRecorder(AppHarness& h) {
    return static_cast<RecorderWindow*>(h.app().insertWindow(std::make_unique<RecorderWindow>()));
  }
  // Counts the times a command reached the application.
  const int& countCommand(AppHarness& h, Command command) {
    // Each counter has its own place on the heap. The returned reference and the pointer in the
    // handler therefore stay valid when a later call makes the vector grow.
    counters_.push_back(std::make_unique<int>(0));
    int* count = counters_.back().get();
    // The handler takes the place of the command's usual action, and true reports the command as
    // handled, so counting Load Model keeps its dialog from opening and waiting for keys.
    h.app().setCommandHandler(command, [count](TEvent&) {
      ++*count;
      return true;
    });
    return *count;
  }
  // With the slash at the end, a file name can be appended directly.
  std::string dirName() const { return dir_.path().string() + "/"; }
  static std::string menuTitle(AppHarness& h, int index) {
    return cp866ToUtf8(h.app().menuBar()->menu().items[index].name);
  }

  test::TempDir dir_;
  std::filesystem::path saved_;
  std::vector<std::unique_ptr<int>> counters_;
};

TEST_F(MainAppTest, StartsInRussianAt640x350AndOpensLoadModelAfterTheTitle) {
  AppHarness h;
  const int& loadModel = countCommand(h, cmLoadModel);
  // The Enter closes the title dialog; the command is expected only after that, once the
  // application is idle again.
  h.script("wait idle\nkey Enter\nwait idle\n");
  h.run();
  EXPECT_EQ(loadModel, 1);
  EXPECT_EQ(h.backend().screenModeIndex(), 1);
  EXPECT_EQ(h.backend().screen().width(), 640);
  EXPECT_EQ(h.backend().screen().height(), 350);
  EXPECT_EQ(menuTitle(h, 0), "~Ф~айл");
  EXPECT_EQ(menuTitle(h, 4), "~Н~астройки");
  EXPECT_EQ(h.app().statusLine()->currentDefinition(), 3) << "the desktop's definition";
  EXPECT_EQ(h.state().printer, PrinterSettings{});
  EXPECT_TRUE(h.messages().empty());
  EXPECT_TRUE(h.app().commands().has(cmVideoPage2));
}

TEST_F(MainAppTest, FilesOnTheCommandLineOpenInEditorsAndNoLoadModelFollows) {
  {
    std::ofstream(dir_ / "a.MOD") << "A=1\r\n";
    std::ofstream(dir_ / "b.PRO") << "B=2\r\n";
  }
  AppHarness h;
  const int& loadModel = countCommand(h, cmLoadModel);
  // Only the title dialog needs a key, as the opened files take the place of the Load Model
  // dialog.
  h.script("key Enter\nwait idle\n");
  h.run(false, {dirName() + "a.MOD", dirName() + "b.PRO"});
  EXPECT_EQ(loadModel, 0);
  const std::vector<TWindow*> windows = h.app().desktop()->windows();
  ASSERT_EQ(windows.size(), 2u);
  auto* first = dynamic_cast<TEditWindow*>(windows[0]);
  auto* second = dynamic_cast<TEditWindow*>(windows[1]);
  ASSERT_TRUE(first && second);
  EXPECT_EQ(first->editor()->fileName(), dirName() + "a.MOD");
  // The file holds CR LF, the editor's buffer only LF.
  EXPECT_EQ(first->editor()->buffer().text(), "A=1\n");
  EXPECT_EQ(second->editor()->fileName(), dirName() + "b.PRO");
  EXPECT_EQ(first->number(), 1);
  EXPECT_EQ(second->number(), 2);
  // The second lies over the first, 8 pixels right and 15 down.
  EXPECT_EQ(first->getBounds(), h.app().desktop()->getExtent());
  EXPECT_EQ(second->getBounds(), TRect(first->getBounds()).move(8, 15));
  EXPECT_TRUE(h.messages().empty());
}

TEST_F(MainAppTest, HelpCommandsShowTheirTopics) {
  AppState english;
  english.language = Language::English;
  // The test runs in an empty directory, so the help file of the build is named explicitly.
  english.helpFileName = VELMO_HELP_FILE;
  AppHarness h(english);
  h.script(
      "key Enter\n"
      "key F1\nkey Esc\n"
      "key Alt+H\nkey f\nkey Esc\n"   // Frequently asked questions
      "key Alt+H\nkey l\nkey Esc\n"   // License statement
      "wait idle\n");
  h.run();
  // F1 shows topic 0, the two menu items 38 and 37, in the order of the script.
  EXPECT_EQ(h.app().helpHistory(), (std::vector<int>{0, 38, 37}));
  EXPECT_TRUE(h.messages().empty());
}

TEST_F(MainAppTest, InvalidConfigurationIsReportedAndTheFilesAreNotOpened) {
  std::filesystem::copy_file(test::fixturePath("app/config/version2096.cfg"),
                             dir_ / kConfigFileName);
  std::ostringstream console;
  std::istringstream keyboard;
  // The plan is made by the real start-up code from the copied fixture and then handed to the
  // harness, so this covers both halves: finding the file invalid and telling the user.
  StartPlan plan = planStart({"a.MOD", "b.MOD"}, dirName(),
                             [](std::string_view) { return std::string(); }, console, keyboard);
  ASSERT_TRUE(plan.configInvalid);
  AppHarness h(plan.state);
  const int& loadModel = countCommand(h, cmLoadModel);
  // One Enter for the title dialog and one for the message box.
  h.script("key Enter\nkey Enter\n");
  h.run(plan.configInvalid, plan.filesToOpen);
  ASSERT_EQ(h.messages().size(), 1u);
  const std::string read = (dir_ / kConfigFileName).lexically_normal().string();
  EXPECT_EQ(plan.state.configFile, read);
  // The message names the file by the path the plan recorded, which is why the expected path is
  // normalised first.
  EXPECT_EQ(h.messages()[0], configInvalidAtStartMessage(read));
  EXPECT_EQ(h.backend().screenModeIndex(), 1);
  EXPECT_TRUE(h.app().desktop()->windows().empty());
  EXPECT_EQ(loadModel, 1) << "no window, so the Load Model dialog follows";
}

TEST_F(MainAppTest, IdleIndicatorShowsFreeMemoryAndTheClock) {
  HeadlessOptions options;
  // The clock counts hundredths of a second: 13:04:05 is 47045 seconds, so 4704500.
  options.startClock = ((13 * 60 + 4) * 60 + 5) * 100;
  AppHarness h({}, options);
  h.script("key Enter\nwait idle\n");
  h.run();
  ASSERT_NE(h.app().idleIndicator(), nullptr);
  // The expected text uses the memory free after the run, so the comparison also needs the
  // indicator to have been refreshed since the last change of the budget.
  EXPECT_EQ(h.app().idleIndicator()->text(),
            idleIndicatorText(h.memory().freeBytes(), options.startClock));
  // The right-hand 224 pixels of the 16 pixel high menu bar, from x = 416 to 640.
  EXPECT_EQ(h.app().idleIndicator()->getBounds(), TRect(640 - 224, 0, 640, 16));
}

// Idle calls that find the same text draw nothing; a new second draws once.
TEST_F(MainAppTest, IdleIndicatorRedrawsOnlyWhenItsTextChanges) {
  // Every call runs a new application through the same opening keys, so a difference between two
  // counts comes from the added waits alone.
  auto presents = [](const std::string& waits) {
    AppHarness h;
    h.script("key Enter\nwait idle\n" + waits);
    h.run();
    return h.backend().presentCount();
  };
  std::string idles;
  for (int i = 0; i < 20; ++i) idles += "wait idle\n";
  const int base = presents("");
  EXPECT_EQ(presents(idles), base);
  // Two waits of 50 hundredths make one second and cross one change of the clock text wherever
  // they begin; three waits of 100 cross three.
  EXPECT_EQ(presents("wait 50\nwait 50\n"), base + 1);
  EXPECT_EQ(presents("wait 100\nwait 100\nwait 100\n"), base + 3);
}

TEST_F(MainAppTest, SaveSetupThenLoadSetupInTheOtherLanguage) {
  AppHarness h;
  // Options is "~Н~астройки": Н sits on the Y key; "~С~охранить" on C.
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey c\n"      // Save Setup
      "key Alt+Y\nkey z\n" +   // the language dialog
      chooseRow(0) +           // English
      "wait idle\n");
  h.run();
  EXPECT_EQ(h.state().language, Language::English);
  EXPECT_EQ(menuTitle(h, 0), "~F~ile");
  ASSERT_TRUE(std::filesystem::exists(dir_ / kConfigFileName));
  // Byte 8 holds the language. Save Setup comes before the language dialog in the script, so the
  // file says Russian although the run ends in English.
  EXPECT_EQ(test::readFileBytes(dir_ / kConfigFileName)[8], 1) << "saved while Russian";

  AppState english;
  english.language = Language::English;
  // The second application starts in the same directory, which is how its Load Setup finds the
  // file that the first one saved.
  AppHarness again(english);
  again.script("key Enter\nkey Alt+O\nkey l\nwait idle\n");  // Load Setup
  again.run();
  EXPECT_EQ(again.state().language, Language::Russian);
  EXPECT_EQ(menuTitle(again, 0), "~Ф~айл");
  EXPECT_TRUE(again.messages().empty());
}

TEST_F(MainAppTest, LanguageChangeRebuildsTextsAndTellsTheWindows) {
  AppHarness h;
  // Inserted before the run, so the window is already there when the language changes and the
  // broadcast goes out.
  RecorderWindow* recorder = addRecorder(h);
  h.script("key Enter\nkey Alt+Y\nkey z\n" + chooseRow(0) + "wait idle\n");
  h.run();
  EXPECT_EQ(menuTitle(h, 4), "~O~ptions");
  EXPECT_NE(std::find(recorder->broadcasts.begin(), recorder->broadcasts.end(), cmLanguageChanged),
            recorder->broadcasts.end());
  // Definition 3 is the one for the empty desktop, the same index that the start-up test expects
  // to be current.
  EXPECT_EQ(h.app().statusLine()->definitions()[3].items[0].text, "~F1~ Help");
}

TEST_F(MainAppTest, ScreenModesAndTheSecondPageItem) {
  HeadlessOptions options;
  options.unavailableModes = {5};
  AppHarness h({}, options);
  // The middle of the 640x350 screen. After the change the pointer must be in the middle again:
  // 175 of 350 rows becomes 240 of 480.
  h.backend().setMousePosition(320, 175);
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey \"\n" +      // ~Э~кран: Э is on the " key
      chooseRow(0) +               // " VGA 640x480x16"
      "wait idle\n");
  h.run();
  EXPECT_EQ(h.backend().screenModeIndex(), 0);
  EXPECT_EQ(h.app().size, (TPoint{640, 480}));
  // Mode 0 has no second page, so its command is switched off; the loop over all the modes below
  // finds it on in every other one.
  EXPECT_FALSE(h.app().commands().has(cmVideoPage2));
  EXPECT_EQ(h.backend().mousePosition(), (Point{320, 240}));
  EXPECT_EQ(h.app().idleIndicator()->getBounds(), TRect(640 - 224, 0, 640, 16));
}

TEST_F(MainAppTest, EveryScreenModeResizesScreenAndDesktop) {
  for (int mode = 0; mode < 7; ++mode) {
    // A new application for each mode, so every change starts from the same screen and a failure
    // does not affect the modes after it.
    AppHarness h;
    h.script("key Enter\nkey Alt+Y\nkey \"\n" + chooseRow(mode) + "wait idle\n");
    h.run();
    const std::optional<ScreenMode> size = screenMode(mode);
    ASSERT_TRUE(size);
    EXPECT_EQ(h.backend().screenModeIndex(), mode);
    EXPECT_EQ(h.state().screenModeIndex, mode);
    EXPECT_EQ(h.backend().screen().width(), size->width) << mode;
    EXPECT_EQ(h.backend().screen().height(), size->height) << mode;
    EXPECT_EQ(h.app().size, (TPoint{size->width, size->height})) << mode;
    // The menu bar takes the top 16 rows and the status line the bottom 16. In mode 0, 640x480,
    // the desktop runs from y = 16 to 464.
    EXPECT_EQ(h.app().desktop()->getBounds(),
              TRect(0, 16, size->width, size->height - 16)) << mode;
    EXPECT_EQ(h.app().commands().has(cmVideoPage2), mode != 0) << mode;
  }
}

// After a change of the screen mode the tiled windows are tiled over the new
// desktop and a window larger than it is made to fit; the menu bar runs
// through under the idle indicator without a seam, and the indicator shows.
TEST_F(MainAppTest, ScreenModeChangeRefitsTheWindowsAndKeepsTheMenuBarWhole) {
  for (int mode : {6, 5}) {
    SCOPED_TRACE(mode);
    AppHarness h;
    const TRect before = h.app().desktop()->getExtent();
    // 600 by 400, higher than the 318 rows of the starting desktop (350 - 32), so the window must
    // be fitted. The checks below expect it to keep each dimension that the new desktop has room
    // for.
    auto* big = h.app().insertWindow(std::make_unique<TWindow>(TRect(20, 30, 620, 430), "big", 1));
    std::vector<TWindow*> tiled;
    for (int i = 0; i < 2; ++i) {
      auto w = std::make_unique<TWindow>(TRect(0, 0, 100, 100), "tiled", i + 2);
      // Only windows with this option take part in tiling; "big" goes without it and is handled
      // separately.
      w->options |= ofTileable;
      tiled.push_back(h.app().insertWindow(std::move(w)));
    }
    // The two windows have to be tiled before the mode changes, since it is an existing tiling
    // that must be carried over to the new desktop.
    h.app().desktop()->tile(before);
    h.script("key Enter\nkey Alt+Y\nkey \"\n" + chooseRow(mode) + "wait idle\n");
    h.run();
    const TRect desk = h.app().desktop()->getExtent();
    // With an unchanged desktop the checks that follow would prove nothing.
    ASSERT_NE(desk, before);
    const std::vector<TRect> cells = tileRects(desk, 2);
    // Cells are given out from the front window back, so the window inserted last has the first
    // cell.
    EXPECT_EQ(tiled[1]->getBounds(), cells[0]);
    EXPECT_EQ(tiled[0]->getBounds(), cells[1]);
    const TRect b = big->getBounds();
    EXPECT_EQ(b.width(), std::min(600, desk.width()));
    EXPECT_EQ(b.height(), std::min(400, desk.height()));
    EXPECT_TRUE(desk.contains(b.a) && b.b.x <= desk.b.x && b.b.y <= desk.b.y) << b;

    const Canvas& screen = h.backend().presentedScreen();
    const int width = screen.width();
    // Rows 0 and 15 are the bar's edges, above and below its text, so every pixel should equal its
    // left neighbour. A seam at the indicator would show as a change; the outermost columns are
    // left out.
    for (int y : {0, 15}) {
      int changes = 0;
      for (int x = 2; x < width - 1; ++x) changes += screen.getPixel(x, y) != screen.getPixel(x - 1, y);
      EXPECT_EQ(changes, 0) << "menu bar row " << y;
    }
    // Counts the pixels that differ from row 2 of the same column, which lies above the letters
    // and shows the background. An indicator that was never drawn would count about 0.
    int text = 0;
    for (int y = 4; y < 12; ++y)
      for (int x = width - IdleIndicator::kWidth; x < width; ++x) text += screen.getPixel(x, y) != screen.getPixel(x, 2);
    EXPECT_GT(text, 50);
  }
}

TEST_F(MainAppTest, ModeThatCannotBeOpenedFallsBackWithTheMessage) {
  HeadlessOptions options;
  options.unavailableModes = {5};
  AppHarness h({}, options);
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey \"\n" + chooseRow(5) +
      "key Enter\n"  // the error box
      "wait idle\n");
  h.run();
  // Mode 1 is the mode the program started in; both the backend and the saved state must return to
  // it.
  EXPECT_EQ(h.backend().screenModeIndex(), 1);
  EXPECT_EQ(h.state().screenModeIndex, 1);
  ASSERT_EQ(h.messages().size(), 1u);
  // The literal is split because a hex escape takes in all hex digits after it: unsplit, \x03
  // would swallow the E of "Error".
  EXPECT_EQ(h.messages()[0], "\x03" "Error setting mode ~SVGA 1024x768x256");
  EXPECT_TRUE(h.app().commands().has(cmVideoPage2));
}

TEST_F(MainAppTest, TranscoderTypesCyrillicAndShiftTapsSwitchIt) {
  AppHarness h;
  RecorderWindow* recorder = addRecorder(h);
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey e\n" + chooseRow(1) +  // Р~у~сификатор: Internal
      "key Alt+Y\nkey z\nkey Enter\n"            // Russian confirmed
      "key q\n"
      "key LeftShift\nkey q\n"
      "key RightShift\nkey q\n");
  h.run();
  EXPECT_EQ(h.state().transcoderMode, TranscoderMode::Internal);
  // Confirming Russian turns Cyrillic input on, so the first q types й. The left Shift tap turns
  // it off and q stays q, and the right Shift tap turns it on again.
  EXPECT_EQ(cp866ToUtf8(recorder->typed), "йqй");
}

TEST_F(MainAppTest, ShiftHeldWithAKeyDoesNotSwitch) {
  AppHarness h;
  RecorderWindow* recorder = addRecorder(h);
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey e\n" + chooseRow(1) +
      "key Alt+Y\nkey z\nkey Enter\n"
      "key LeftShift\n"
      "key q\n");
  // Right Shift down, "A" typed, Right Shift up: not a tap of Right Shift alone.
  for (std::uint8_t b : {std::uint8_t{54}, std::uint8_t{0x1E}}) h.backend().queuePortByte(b);
  h.backend().queueEvent(Event::keyDown(0x1E41, 'A', 0x1E, shift::kRightShift));
  for (std::uint8_t b : {std::uint8_t{0x9E}, std::uint8_t{54 | 0x80}}) h.backend().queuePortByte(b);
  h.script("key q\n");
  h.run();
  // The left Shift tap has switched to Latin before the first q. A last letter of й would mean
  // that the held right Shift was taken for a tap.
  EXPECT_EQ(recorder->typed, "qAq");
}

TEST_F(MainAppTest, AltWithACyrillicLetterOpensTheMenuOnThatKey) {
  AppHarness h;
  RecorderWindow* recorder = addRecorder(h);
  const int& loadModel = countCommand(h, cmLoadModel);
  h.script(
      "key Enter\n"
      "key Alt+Y\nkey e\n" + chooseRow(1) +
      "key Alt+Y\nkey z\nkey Enter\n");
  // Alt with the key that types Ф (the A key) opens "~Ф~айл"; Enter takes
  // its first item, Load Model.
  h.backend().queueEvent(Event::keyDown(key::altLetter('A'), 0, 0x1E, shift::kAlt));
  h.script("key Enter\n");
  h.run();
  EXPECT_EQ(loadModel, 1);
  // The window in front must not receive the key that opened the menu.
  EXPECT_TRUE(recorder->typed.empty());
}

TEST_F(MainAppTest, CyrillicLetterPicksTheItemOnItsKeyInAnOpenMenu) {
  AppState english;
  english.language = Language::English;
  AppHarness h(english);
  // Counting replaces the About dialog, so the script needs no further key to close it.
  const int& about = countCommand(h, cmAbout);
  h.script("key Enter\nkey Alt+H\ntype ф\nwait idle\n");  // ф is on the A key: ~A~bout
  h.run();
  EXPECT_EQ(about, 1);
}

TEST_F(MainAppTest, CommandsOfMissingPartsSayTheyAreNotAvailable) {
  AppState english;
  english.language = Language::English;
  AppHarness h(english);
  // Taking the handler away leaves the command without anything to carry it out, which is what
  // brings up the message. The second Enter in the script closes it.
  h.app().setCommandHandler(cmLoadModel, nullptr);
  // Print has its part now: Ctrl+P asks where to print, and Esc ends it.
  h.script("key Enter\nkey Enter\nkey Ctrl+P\nkey Esc\nwait idle\n");
  h.run();
  ASSERT_EQ(h.messages().size(), 1u);
  // \x03 stands at the start of each line and \r separates them. No split is needed here, as N and
  // L are not hex digits.
  EXPECT_EQ(h.messages()[0], "\x03Not available yet:\r\x03Load Model");
}

TEST_F(MainAppTest, CalculatorAndFrequencyAnalysisOpenFromTheModelMenu) {
  AppState english;
  english.language = Language::English;
  AppHarness h(english);
  // Swallows the Load Model command that follows the title dialog; its dialog would otherwise take
  // the keys meant for the calculator.
  h.app().setCommandHandler(cmLoadModel, [](TEvent&) { return true; });
  // Title dialog; the calculator evaluates 2*3 and is cancelled; the
  // frequency dialog is confirmed with its initial values (W = 1).
  h.script(
      "key Enter\n"
      "key Ctrl+F4\nwait idle\ntype 2*3\nkey Enter\nwait idle\nkey Esc\nwait idle\n"
      "key Alt+M\nkey f\nwait idle\nkey Enter\nwait idle\n");
  h.run();
  EXPECT_TRUE(h.messages().empty());
  // One window is left, the graph of the frequency analysis: the calculator went with Esc and the
  // frequency dialog with Enter.
  ASSERT_EQ(h.app().desktop()->windows().size(), 1u);
  EXPECT_EQ(h.app().desktop()->windows().front()->title(), "$.$$$");
}

TEST_F(MainAppTest, SecondVideoPageShowsThePreviousPictureUntilAKey) {
  AppState english;
  english.language = Language::English;
  AppHarness h(english);
  // New inserts a recorder window here, because its place is fixed and the pixel checked below
  // depends on it.
  h.app().setCommandHandler(cmNew, [&h](TEvent&) {
    h.app().insertWindow(std::make_unique<RecorderWindow>());
    return true;
  });
  h.script(
      "key Enter\n"
      "key Alt+F\nkey n\nwait idle\n"  // a window appears
      "snapshot after_new.png\n"
      "key Alt+O\nkey 2\nwait idle\n"
      "snapshot page2.png\n"
      "key Space\nwait idle\n"
      "snapshot back.png\n");
  h.run();
  std::optional<Canvas> afterNew = readPng(dir_ / "after_new.png", nullptr);
  std::optional<Canvas> page2 = readPng(dir_ / "page2.png", nullptr);
  std::optional<Canvas> back = readPng(dir_ / "back.png", nullptr);
  ASSERT_TRUE(afterNew && page2 && back);
  // Inside the window's frame: the window after New and after the key, the
  // desktop before it on the second page.
  const int x = 100, y = 16 + 100;
  EXPECT_EQ(back->getPixel(x, y), afterNew->getPixel(x, y));
  EXPECT_NE(page2->getPixel(x, y), afterNew->getPixel(x, y));
  // The single pixel says where the pages differ; whole pictures are compared as well, to show
  // that the key brings back the first page exactly.
  EXPECT_NE(page2->pixels(), back->pixels());
  EXPECT_EQ(back->pixels(), afterNew->pixels());
}

// The pictures of the start screen in both languages, checked by eye once.
TEST_F(MainAppTest, StartScreenPictures) {
  for (Language language : {Language::Russian, Language::English}) {
    AppState state;
    state.language = language;
    AppHarness h(state);
    h.script("key Enter\nwait idle\nsnapshot start.png\n");
    h.run();
    const std::string name =
        language == Language::Russian ? "app/start_screen_ru.png" : "app/start_screen_en.png";
    std::optional<Canvas> shot = readPng(dir_ / "start.png", nullptr);
    ASSERT_TRUE(shot);
    // With this variable set the fixture is overwritten before it is read, so the comparison then
    // passes by itself and the new pictures have to be looked at.
    if (std::getenv("VELMO_UPDATE_FIXTURES")) {
      std::filesystem::copy_file(dir_ / "start.png", test::fixturePath(name),
                                 std::filesystem::copy_options::overwrite_existing);
    }
    std::optional<Canvas> expected = readPng(test::fixturePath(name), nullptr);
    ASSERT_TRUE(expected) << name;
    EXPECT_EQ(shot->width(), expected->width());
    EXPECT_EQ(shot->height(), expected->height());
    // Compared with == inside EXPECT_TRUE, so a failure prints the name and not two whole pixel
    // arrays.
    EXPECT_TRUE(shot->pixels() == expected->pixels()) << name << " differs";
  }
}

TEST_F(MainAppTest, ExitReportOnlyWhenMemoryWasNotGivenBack) {
  for (bool leak : {false, true}) {
    // Built by hand and run through runProgram instead of the harness, as the report is written to
    // the console once the application has ended.
    HeadlessBackend backend([] {
      HeadlessOptions o;
      o.quitWhenScriptEnds = true;
      return o;
    }());
    backend.loadScript("key Enter\nkey Alt+X\n");
    StartPlan plan;
    MemoryBudget memory;
    std::ostringstream console;
    const int code = runProgram(backend, plan, memory, console, [&](TMainApp& app) {
      app.setEndWhenInputEnds(true);
      app.setCommandHandler(cmLoadModel, [](TEvent&) { return true; });
      // Taken and not given back, so exactly 5000 bytes must be reported. The exit code is 0 in
      // both cases: the report alone is no failure.
      if (leak) memory.take(5000);
    });
    EXPECT_EQ(code, 0);
    EXPECT_EQ(console.str(), leak ? "\n\nНе освобождено памяти: 5000\n" : "");
  }
}

}  // namespace
}  // namespace velmo
