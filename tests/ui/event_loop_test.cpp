// The event loop, menus, status line and windows driven through queued
// events on the headless backend.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "tests/support/ui_harness.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

using test::UiHarness;

// A view that opens views in its group while it is asked whether it may
// close, as a window does with its save question.
class AskingView : public TView {
 public:
  using TView::TView;
  bool valid(int) override {
    for (int i = 0; i < 64; ++i) owner->insert(std::make_unique<TView>(TRect(0, 0, 1, 1)));
    return true;
  }
};

TEST(EventLoop, AViewMayOpenViewsInItsGroupWhileItIsAsked) {
  TGroup group(TRect(0, 0, 100, 100));
  group.insert(std::make_unique<AskingView>(TRect(0, 0, 10, 10)));
  group.insert(std::make_unique<TView>(TRect(0, 0, 10, 10)));
  EXPECT_TRUE(group.valid(cmQuit));
}

TEST(EventLoop, MenusByKeysAndHotLettersPostTheirCommands) {
  UiHarness h;
  h.key(key::kF10);           // status line: cmMenu opens the first menu
  h.key(key::kDown);          // Load Model -> Save
  h.key(key::kEnter);
  h.key(key::altLetter('M')); // the Model menu by its hot letter
  h.type("h");                // its item "High"
  h.key(key::altLetter('F'));
  h.key(key::kRight);         // File -> Model
  h.key(key::kRight);         // Model -> Window
  h.key(key::kEnter);         // Close
  h.key(key::altLetter('W'));
  h.key(key::kEsc);           // nothing chosen
  h.run();
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{cmSave, test::cmHigh, cmClose}));
}

TEST(EventLoop, HotKeysAndAltXEndTheProgram) {
  UiHarness h;
  h.key(key::kF3);
  h.key(key::kF9);
  h.key(key::altLetter('X'));
  h.key(key::kF3);  // never read: the program has ended
  const int result = h.program.run();
  EXPECT_EQ(result, cmQuit);
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{test::cmOpen, test::cmRunModel}));
  EXPECT_FALSE(h.backend.queueEmpty());
}

TEST(EventLoop, DisabledCommandsNeverReachAHandler) {
  UiHarness h;
  h.program.disableCommand(test::cmOpen);
  h.program.disableCommand(cmSave);
  h.program.disableCommand(cmSaveAs);
  h.program.disableCommand(test::cmHigh);  // above 255: stays enabled
  h.key(key::kF3);                         // hot key of a disabled item
  h.program.putEvent(TEvent::command(cmSave));
  h.key(key::altLetter('M'));
  h.type("h");
  h.key(key::kF10);
  h.key(key::kEnter);  // the menu opens on its first enabled item: Exit
  h.key(key::kF9);     // not read any more
  EXPECT_EQ(h.program.run(), cmQuit);
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{test::cmHigh}));
  EXPECT_FALSE(h.backend.queueEmpty());
}

TEST(EventLoop, LongWorkHandlesWaitingEventsWithoutBlocking) {
  UiHarness h;
  h.program.disableCommand(test::cmOpen);
  h.key(key::kF3);  // the menu's hot key of a disabled command: does nothing
  h.key(key::kF9);  // a command through the status line's binding
  TEvent first = h.program.handleNextEvent();
  EXPECT_EQ(first.what, evKeyDown);
  TEvent second = h.program.handleNextEvent();
  EXPECT_EQ(second.what, evCommand);
  EXPECT_EQ(second.message.command, test::cmRunModel);
  EXPECT_EQ(h.program.handleNextEvent().what, evNothing);  // nothing waits: returns at once
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{test::cmRunModel}));
  EXPECT_GT(h.backend.presentCount(), 0);
}

TEST(EventLoop, CommandSetChangeIsAnnouncedOnceAtIdle) {
  UiHarness h;
  h.program.disableCommand(cmSave);
  h.program.disableCommand(cmClose);
  h.program.enableCommand(cmClose);
  h.idleOnce();
  h.idleOnce();
  h.run();
  EXPECT_EQ(std::count(h.program.broadcastsSeen.begin(), h.program.broadcastsSeen.end(),
                       cmCommandSetChanged),
            1);
  EXPECT_GT(h.program.idleCount, 0);
}

TEST(EventLoop, StatusLineFollowsTheHelpContextOfTheFocusedView) {
  UiHarness h;
  h.program.flushScreen();
  EXPECT_EQ(h.program.statusLine()->currentDefinition(), 2);  // the application's context 3
  TWindow* graph = h.addWindow(TRect(0, 0, 300, 200), "graph");
  graph->helpCtx = 31;
  h.program.flushScreen();
  EXPECT_EQ(h.program.statusLine()->currentDefinition(), 1);
  h.key(key::kF9);  // the graph's status line binds F9 too
  h.key(key::ctrlFKey(5));  // not bound in this definition: nothing happens
  h.run();
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{test::cmRunModel}));
}

TEST(EventLoop, WindowNumbersAreTheLowestFreeOnes) {
  UiHarness h;
  TWindow* a = h.addWindow(TRect(0, 0, 200, 100), "a");
  TWindow* b = h.addWindow(TRect(10, 10, 210, 110), "b");
  TWindow* c = h.addWindow(TRect(20, 20, 220, 120), "c");
  EXPECT_EQ(a->number(), 1);
  EXPECT_EQ(b->number(), 2);
  EXPECT_EQ(c->number(), 3);
  h.program.desktop()->destroy(b);
  EXPECT_EQ(h.program.desktop()->lowestFreeNumber(), 2);
  TWindow* d = h.addWindow(TRect(0, 0, 200, 100), "d");
  EXPECT_EQ(d->number(), 2);
  EXPECT_EQ(h.program.desktop()->currentWindow(), d);
  h.key(0x7800);  // Alt+1
  h.run();
  EXPECT_EQ(h.program.desktop()->currentWindow(), a);
}

TEST(EventLoop, NextCloseAndZoomActOnTheCurrentWindow) {
  UiHarness h;
  TWindow* a = h.addWindow(TRect(0, 0, 200, 100), "a");
  TWindow* b = h.addWindow(TRect(10, 10, 210, 110), "b");
  h.key(key::kF6);  // next: a comes forward
  h.run();
  EXPECT_EQ(h.program.desktop()->currentWindow(), a);
  UiHarness z;
  TWindow* w = z.addWindow(TRect(10, 10, 210, 110), "w");
  z.key(key::kF5);
  z.run();
  EXPECT_EQ(w->getBounds(), z.program.desktop()->getExtent());
  EXPECT_TRUE(w->zoomed());
  UiHarness c;
  c.addWindow(TRect(0, 0, 200, 100), "x");
  TWindow* keep = c.addWindow(TRect(0, 0, 200, 100), "y");
  keep->setCloseBox(false);
  c.key(key::altFKey(3));  // no close box: stays
  c.run();
  EXPECT_EQ(c.program.desktop()->windows().size(), 2u);
  (void)b;
}

TEST(EventLoop, KeyboardMoveAndResize) {
  UiHarness h;
  TWindow* w = h.addWindow(TRect(100, 100, 300, 200), "w");
  h.key(key::ctrlFKey(5));
  h.key(key::kRight);
  h.key(key::kDown);
  h.key(key::kRight, shift::kLeftShift);  // resize
  h.key(key::kEnter);
  h.key(key::ctrlFKey(5));
  h.key(key::kLeft);
  h.key(key::kEsc);  // back to where this move started
  h.run();
  EXPECT_EQ(w->getBounds(), TRect(108, 108, 316, 208));
}

// While Ctrl+F5 moves a window the status line is the one of moving, also
// when a view inside the window has the focus and its own help context; a
// zoomed window moves with the arrows as well.
TEST(EventLoop, KeyboardMoveShowsItsStatusLineAndMovesAZoomedWindow) {
  UiHarness h;
  TWindow* w = h.addWindow(TRect(100, 100, 300, 200), "w");
  auto* inner = w->insert(std::make_unique<TView>(TRect(10, 30, 100, 60)));
  inner->options |= ofSelectable;
  inner->helpCtx = 7;
  inner->select();
  std::vector<int> contexts;
  h.program.onIdle = [&] { contexts.push_back(h.program.getHelpCtx()); };
  h.key(key::kF5);  // zoom to the desktop
  h.idleOnce();
  h.key(key::ctrlFKey(5));
  h.idleOnce();
  h.key(key::kRight);
  h.key(key::kDown);
  h.key(key::kEnter);
  h.idleOnce();
  const TRect desk = h.program.desktop()->getExtent();
  h.run();
  EXPECT_NE(std::find(contexts.begin(), contexts.end(), hcDragging), contexts.end());
  EXPECT_EQ(contexts.back(), 7);
  EXPECT_EQ(w->getBounds().a, (TPoint{desk.a.x + 8, desk.a.y + 8}));
  EXPECT_EQ(w->getBounds().width(), desk.width());
}

TEST(EventLoop, MouseMovesAndResizesWindowsAndClosesByTheCloseBox) {
  UiHarness h;
  TWindow* w = h.addWindow(TRect(100, 100, 300, 200), "w");
  const TPoint title = w->makeGlobal({100, 8});
  h.drag(title, title + TPoint{40, 20});
  const TPoint corner = w->makeGlobal({195, 95}) + TPoint{40, 20};
  h.drag(corner, corner + TPoint{-50, 30});
  h.run();
  EXPECT_EQ(w->getBounds(), TRect(140, 120, 290, 250));

  UiHarness c;
  TWindow* x = c.addWindow(TRect(100, 100, 300, 200), "x");
  const TPoint box = x->makeGlobal({10, 8});
  c.click(box.x, box.y);
  c.run();
  EXPECT_TRUE(c.program.desktop()->windows().empty());
}

TEST(EventLoop, TileAndCascadeTheDesktopWindows) {
  UiHarness h;
  for (int i = 0; i < 3; ++i) h.addWindow(TRect(0, 0, 100, 80), "w");
  TDesktop* desk = h.program.desktop();
  desk->tile(desk->getExtent());
  const auto ws = desk->windows();  // back first; the front window takes the first cell
  const int w = desk->size.x;
  EXPECT_EQ(ws[2]->getBounds(), TRect(0, 0, w / 2, desk->size.y));
  EXPECT_EQ(ws[1]->getBounds().a, (TPoint{w / 2, 0}));
  desk->cascade(desk->getExtent());
  EXPECT_EQ(ws[0]->getBounds().a, (TPoint{0, 0}));
  EXPECT_EQ(ws[2]->getBounds().a, (TPoint{16, 30}));
  EXPECT_EQ(ws[2]->getBounds().b, desk->getExtent().b);
}

TEST(EventLoop, CoveredWindowsPaintOnlyWhereTheyShow) {
  UiHarness h;
  TWindow* back = h.addWindow(TRect(50, 50, 350, 250), "back");
  TWindow* front = h.addWindow(TRect(200, 100, 500, 300), "front");
  auto marker = std::make_unique<TView>(back->clientRect());
  TView* surface = back->insert(std::move(marker));
  h.program.flushScreen();
  // Incremental drawing into the covered window, as a graph does during a run.
  surface->paint([](Canvas& c) {
    c.setFillStyle(FillStyle::Solid, 14);
    c.bar(0, 0, c.viewport().right - c.viewport().left, c.viewport().bottom - c.viewport().top);
  });
  h.program.flushScreen();
  const TPoint visible = back->makeGlobal({20, 40});
  const TPoint covered = front->makeGlobal({40, 60});  // inside both windows
  ASSERT_TRUE(back->getBounds().contains(back->owner->makeLocal(covered)));
  EXPECT_EQ(h.pixel(visible.x, visible.y), 14);
  EXPECT_NE(h.pixel(covered.x, covered.y), 14);
  // Bringing it forward shows what was drawn underneath: activation repaints
  // only the title bar.
  back->select();
  h.program.flushScreen();
  EXPECT_EQ(h.pixel(covered.x, covered.y), 14);
}

TEST(EventLoop, ScreenModeChangeAndRebuiltBarsKeepTheDesktopWorking) {
  UiHarness h;
  TWindow* w = h.addWindow(TRect(0, 0, 600, 440), "w");
  ASSERT_TRUE(h.backend.setScreenMode(5));  // 1024x768, 256 colours
  h.program.screenResized();
  h.program.rebuildMenuAndStatus();
  ASSERT_NE(h.program.menuBar(), nullptr);
  EXPECT_EQ(h.program.menuBar()->size.x, 1024);
  EXPECT_EQ(h.program.statusLine()->origin.y, 752);
  EXPECT_EQ(h.program.subviews().size(), 3u);  // the old bars are gone
  EXPECT_EQ(h.program.desktop()->getBounds(), TRect(0, 16, 1024, 752));
  EXPECT_EQ(h.program.desktop()->currentWindow(), w);
  h.program.flushScreen();
  // The desktop's bricks: the first row of the pattern is mortar (colour 8),
  // the second row brick (colour 12) except every eighth pixel.
  EXPECT_EQ(h.pixel(1000, 16 + 8 * 70), 8);
  EXPECT_EQ(h.pixel(1000, 17 + 8 * 70), 12);
  h.key(key::kF3);  // the rebuilt menu bar binds its hot keys again
  h.run();
  EXPECT_EQ(h.program.commandsSeen, (std::vector<int>{test::cmOpen}));
  ASSERT_NE(w->buffer(), nullptr);
  EXPECT_EQ(w->buffer()->colourCount(), 256);
}

}  // namespace
}  // namespace velmo
