#pragma once
// A program on the headless backend with a small menu bar and status line,
// for driving the toolkit through its real event loop from a queue of events.

#include <functional>
#include <memory>
#include <vector>

#include "ui/platform/events.h"
#include "ui/platform/headless_backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/window.h"

namespace velmo::test {

inline constexpr int cmOpen = 113;
inline constexpr int cmRunModel = 115;
inline constexpr int cmHigh = 10010;  // above 255: never disabled

class TestProgram : public TProgram {
 public:
  TestProgram(Backend& backend, const Language& language) : TProgram(backend, language) {
    buildViews();
    helpCtx = 3;
  }
  std::unique_ptr<TMenuBar> initMenuBar(const TRect& bounds) override;
  std::unique_ptr<TStatusLine> initStatusLine(const TRect& bounds) override;
  void handleEvent(TEvent& event) override;
  void idle() override {
    TProgram::idle();
    ++idleCount;
    if (onIdle) onIdle();
    // A test that forgot to end its input would wait for ever: end it.
    if (++idleWithoutInput > 10000 && headless && headless->queueEmpty()) {
      Event quit;
      quit.kind = EventKind::Quit;
      headless->queueEvent(quit);
      idleWithoutInput = 0;
    }
  }
  HeadlessBackend* headless = nullptr;
  int idleWithoutInput = 0;
  std::function<void()> onIdle;  // a look at the state while a loop waits

  std::vector<int> commandsSeen;     // commands that reached the application
  std::vector<int> broadcastsSeen;
  int idleCount = 0;
};

struct UiHarness {
  Language language = Language::English;
  HeadlessBackend backend;
  TestProgram program{backend, language};

  UiHarness() {
    program.setEndWhenInputEnds(true);
    program.headless = &backend;
  }

  void key(std::uint16_t code, std::uint8_t shiftState = 0) {
    backend.queueEvent(Event::keyDown(code, static_cast<std::uint8_t>(code & 0xFF),
                                      static_cast<std::uint8_t>(code >> 8), shiftState));
  }
  void type(std::string_view text) {
    for (char c : text) backend.queueEvent(Event::keyDown(static_cast<std::uint8_t>(c), static_cast<std::uint8_t>(c), 0, 0));
  }
  void click(int x, int y, std::uint8_t button = mouse_button::kLeft, bool twice = false) {
    backend.queueEvent(Event::mouseEvent(EventKind::MouseDown, x, y, button, button, twice));
    backend.queueEvent(Event::mouseEvent(EventKind::MouseUp, x, y, 0, button));
  }
  void drag(TPoint from, TPoint to) {
    backend.queueEvent(Event::mouseEvent(EventKind::MouseDown, from.x, from.y, 1, 1));
    backend.queueEvent(Event::mouseEvent(EventKind::MouseMove, to.x, to.y, 1));
    backend.queueEvent(Event::mouseEvent(EventKind::MouseUp, to.x, to.y, 0, 1));
  }
  // The loop finds no event once and goes idle.
  void idleOnce() { backend.loadScript("wait idle\n"); }
  void quit() {
    Event e;
    e.kind = EventKind::Quit;
    backend.queueEvent(e);
  }
  // Runs the program until its input (ending in Quit) is used up.
  int run() {
    quit();
    return program.run();
  }
  TWindow* addWindow(const TRect& r, const std::string& title) {
    auto w = std::make_unique<TWindow>(r, title, program.desktop()->lowestFreeNumber());
    w->options |= ofTileable;
    return program.insertWindow(std::move(w));
  }
  // The pixel of the presented screen.
  std::uint8_t pixel(int x, int y) const { return backend.presentedScreen().row(y)[x]; }
};

}  // namespace velmo::test
