// The headless backend: scripted events, keyboard port bytes, the virtual
// clock, snapshots, mode switches.
#include "ui/platform/headless_backend.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

// Runs HeadlessBackend from text scripts: a test loads the script, calls pollEvent and compares
// the events, hook bytes, clock, saved picture or screen size with fixed expectations. A poll that
// returns false is not wasted, since it may carry out a script step such as a snapshot, or move
// the virtual clock on during a wait. Hence this helper keeps only the polls that returned an
// event and goes on until the queue is empty, with maxPolls ending the loop if it never empties.
std::vector<Event> drain(HeadlessBackend& b, int maxPolls = 1000) {
  std::vector<Event> events;
  Event e;
  for (int i = 0; i < maxPolls && !b.queueEmpty(); ++i) {
    if (b.pollEvent(e)) events.push_back(e);
  }
  return events;
}

TEST(HeadlessBackend, ScriptKeysBecomeBiosKeyEvents) {
  HeadlessBackend b;
  ASSERT_TRUE(b.loadScript("key F9\nkey Alt+X\nkey Ctrl+P Enter\ntype aZ\n")) << b.error();
  const std::vector<Event> events = drain(b);
  // A key code holds the scan code in its high byte and the character in its low byte: Ctrl+P is
  // 0x19 and 0x10, giving 0x1910. Line three yields two strokes and "type aZ" two letters, the
  // capital with left Shift added.
  ASSERT_EQ(events.size(), 6u);
  EXPECT_EQ(events[0], Event::keyDown(key::kF9, 0, 0x43, 0));
  EXPECT_EQ(events[1], Event::keyDown(0x2D00, 0, 0x2D, shift::kAlt));
  EXPECT_EQ(events[2], Event::keyDown(0x1910, 0x10, 0x19, shift::kCtrl));
  EXPECT_EQ(events[3], Event::keyDown(key::kEnter, 0x0D, 0x1C, 0));
  EXPECT_EQ(events[4], Event::keyDown(0x1E61, 'a', 0x1E, 0));
  EXPECT_EQ(events[5], Event::keyDown(0x2C5A, 'Z', 0x2C, shift::kLeftShift));
}

TEST(HeadlessBackend, TypedCyrillicArrivesInCodePage866) {
  HeadlessBackend b;
  ASSERT_TRUE(b.loadScript("type Фй\n"));
  const std::vector<Event> events = drain(b);
  // Each letter takes two bytes in UTF-8 but must arrive as one event.
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].key.charCode, 0x94);  // Ф
  EXPECT_EQ(events[1].key.charCode, 0xA9);  // й
}

// The hook sees the Shift keys' make and break codes, and every other key's
// codes between them, before the key event is delivered.
TEST(HeadlessBackend, KeyboardHookSeesPortBytesInOrder) {
  HeadlessBackend b;
  std::vector<int> bytes;
  std::vector<std::size_t> eventAt;
  b.setKeyboardHook([&](std::uint8_t byte) { bytes.push_back(byte); });
  ASSERT_TRUE(b.loadScript("key RightShift\nkey LeftShift\nkey Shift+a\n"));
  Event e;
  while (!b.queueEmpty()) {
    // Taking the byte count as the event arrives shows which port bytes came before it.
    if (b.pollEvent(e)) eventAt.push_back(bytes.size());
  }
  // A break code is the make code plus 128: 54 gives 182, 42 gives 170, 0x1E gives 0x9E.
  EXPECT_EQ(bytes, (std::vector<int>{54, 182, 42, 170, 42, 0x1E, 0x9E, 170}));
  // The only event is the capital A, after its make code.
  EXPECT_EQ(eventAt, (std::vector<std::size_t>{6}));
  // The key's releases follow on later polls that return false, and e must still hold the A after
  // them.
  EXPECT_EQ(e.key.charCode, 'A');
  EXPECT_EQ(b.shiftState(), 0);
}

TEST(HeadlessBackend, MouseScriptTracksButtonsAndPosition) {
  HeadlessBackend b;
  ASSERT_TRUE(b.loadScript("mouse move 10 20\nmouse click left 30 40\n"
                           "mouse doubleclick right 5 6\nmouse drag left 1 2 100 200\n"));
  const std::vector<Event> events = drain(b);
  // One move, two events for the click, four for the double click and four for the drag make 11,
  // so the double click fills 3 to 6 and the drag 7 to 10.
  ASSERT_EQ(events.size(), 11u);
  EXPECT_EQ(events[0], Event::mouseEvent(EventKind::MouseMove, 10, 20, 0));
  EXPECT_EQ(events[1], Event::mouseEvent(EventKind::MouseDown, 30, 40, mouse_button::kLeft,
                                         mouse_button::kLeft));
  EXPECT_EQ(events[2], Event::mouseEvent(EventKind::MouseUp, 30, 40, 0, mouse_button::kLeft));
  // Only the second press of a double click, event 5, carries the flag.
  EXPECT_FALSE(events[3].mouse.doubleClick);
  EXPECT_EQ(events[5], Event::mouseEvent(EventKind::MouseDown, 5, 6, mouse_button::kRight,
                                         mouse_button::kRight, true));
  // Drag: move, press, move with the button held, release.
  EXPECT_EQ(events[9], Event::mouseEvent(EventKind::MouseMove, 100, 200, mouse_button::kLeft));
  EXPECT_EQ(events[10].kind, EventKind::MouseUp);
  EXPECT_EQ(b.mousePosition(), (Point{100, 200}));
  EXPECT_EQ(b.mouseButtons(), 0);
}

TEST(HeadlessBackend, WaitsHoldEventsBackWhileTheVirtualClockRuns) {
  HeadlessOptions options;
  options.startClock = 100;
  HeadlessBackend b(options);
  ASSERT_TRUE(b.loadScript("wait idle\nkey Esc\nwait 150\nkey Enter\n"));
  Event e;
  EXPECT_FALSE(b.pollEvent(e));  // wait idle: one empty poll
  EXPECT_TRUE(b.pollEvent(e));
  EXPECT_EQ(e.key.code, key::kEsc);
  int emptyPolls = 0;
  // The assertion inside bounds the loop, so a wait that never ends fails the test instead of
  // hanging it.
  while (!b.pollEvent(e)) {
    ++emptyPolls;
    ASSERT_LE(emptyPolls, 150);
  }
  EXPECT_EQ(emptyPolls, 150);
  EXPECT_EQ(e.key.code, key::kEnter);
  EXPECT_EQ(b.clock(), 250u);
  // 250 plus a day less 50 is 200 past midnight.
  b.advanceClock(kHundredthsPerDay - 50);
  EXPECT_EQ(b.clock(), 200u);  // wraps at midnight
}

TEST(HeadlessBackend, QuitWhenScriptEndsAndExplicitQuit) {
  HeadlessOptions options;
  options.quitWhenScriptEnds = true;
  HeadlessBackend b(options);
  ASSERT_TRUE(b.loadScript("# comment\n\n   quit\n"));
  Event e;
  ASSERT_TRUE(b.pollEvent(e));
  EXPECT_EQ(e.kind, EventKind::Quit);
  ASSERT_TRUE(b.pollEvent(e));  // the end of the script
  EXPECT_EQ(e.kind, EventKind::Quit);
  // The quit for the end of the script is given once, not on every later poll.
  EXPECT_FALSE(b.pollEvent(e));
}

TEST(HeadlessBackend, SnapshotSavesThePresentedScreen) {
  test::TempDir dir;
  HeadlessBackend b;
  b.screen().putPixel(3, 4, colour::kYellow);
  b.present();
  b.screen().putPixel(5, 5, colour::kRed);  // drawn, not presented
  const std::string path = (dir / "shot.png").string();
  // Loading accepts the path in a missing directory; the failure shows only when the step runs.
  ASSERT_TRUE(b.loadScript("snapshot " + path + "\nsnapshot " + (dir / "no/such/dir.png").string()));
  Event e;
  // A single poll runs both snapshot steps, and neither yields an event.
  EXPECT_FALSE(b.pollEvent(e));
  ASSERT_EQ(b.scriptFailures().size(), 1u);
  EXPECT_NE(b.scriptFailures()[0].find("script line 2"), std::string::npos);
  std::string error;
  const auto shot = readPng(path, &error);
  ASSERT_TRUE(shot) << error;
  EXPECT_EQ(shot->width(), 640);
  EXPECT_EQ(shot->height(), 480);
  EXPECT_EQ(shot->row(4)[3], colour::kYellow);
  EXPECT_EQ(shot->row(5)[5], 0);
}

TEST(HeadlessBackend, ModeSwitchResizesTheScreenAndScalesTheMouse) {
  HeadlessOptions options;
  options.unavailableModes = {5};
  HeadlessBackend b(options);
  Canvas& screen = b.screen();
  b.setMousePosition(320, 240);
  ASSERT_TRUE(b.setScreenMode(4));
  // The canvas is resized in place, so a reference taken before the switch stays usable.
  EXPECT_EQ(&b.screen(), &screen);
  EXPECT_EQ(screen.width(), 800);
  EXPECT_EQ(screen.height(), 600);
  EXPECT_EQ(screen.colourCount(), 256);
  // The position scales with the screen: 320 * 800 / 640 = 400 and 240 * 600 / 480 = 300.
  EXPECT_EQ(b.mousePosition(), (Point{400, 300}));
  EXPECT_FALSE(b.setScreenMode(5));
  EXPECT_FALSE(b.setScreenMode(7));
  // A refused mode, whether listed as unavailable or out of range, leaves the current one in
  // force.
  EXPECT_EQ(b.screenModeIndex(), 4);
  EXPECT_EQ(screen.width(), 800);
}

}  // namespace
}  // namespace velmo
