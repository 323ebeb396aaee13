// The whole program in a real SDL2 window on a private X server: a model
// opened from the command line runs with F9, its graph is drawn in the
// window as the X server shows it, F2 saves the graph and Alt+X quits.
// The session runs in a child process (a death test ending in _exit), so
// that what the X and GL client libraries keep for the life of a process is
// not reported as leaked by the sanitizer build.

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <thread>
#include <vector>

#include "app/main_app.h"
#include "app/model_commands.h"
#include "graphs/graph_file.h"
#include "graphs/window/graph_window.h"
#include "model/core/memory_budget.h"
#include "research/research_state.h"
#include "tests/support/test_support.h"
#include "tests/support/xvfb_server.h"
#include "ui/platform/sdl_backend.h"
#include "ui/toolkit/desktop.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;

[[noreturn]] void fail(const std::string& why) {
  std::fprintf(stderr, "%s\n", why.c_str());
  std::fflush(stderr);
  _exit(1);
}

// The application with a hook where it waits for input, so that the
// session's keys arrive one at a time as a user's typing does.
class ScriptedApp : public TMainApp {
 public:
  using TMainApp::TMainApp;
  std::function<void()> onIdle;
  void idle() override {
    TMainApp::idle();
    if (onIdle) onIdle();
  }
};

std::uint32_t rgbOf(const Canvas& c, std::uint8_t index) {
  const Rgb& p = c.palette()[index];
  return static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b;
}

TGraphWindow* onlyGraphWindow(TMainApp& app) {
  TGraphWindow* found = nullptr;
  for (TWindow* w : app.desktop()->windows()) {
    if (auto* g = dynamic_cast<TGraphWindow*>(w)) {
      if (found) fail("more than one graph window");
      found = g;
    }
  }
  return found;
}

// The graph pane as the X server shows it must be the application's screen
// through its palette, with the first two curves' colours (white, yellow)
// drawn along most of its width.
void checkWindowShowsTheGraph(TMainApp& app, SdlBackend& backend, test::X11Reader& x11) {
  TGraphWindow* graph = onlyGraphWindow(app);
  if (!graph) fail("no graph window after the run");
  const TPoint at = graph->pane().makeGlobal(TPoint{0, 0});
  const TPoint size = graph->pane().size;
  const Canvas& screen = backend.screen();
  const std::uint32_t white = rgbOf(screen, 15);
  const std::uint32_t yellow = rgbOf(screen, 14);
  // Columns of the pane with a pixel of the colour: a curve across the
  // plot covers most of them, the white title text and the curve labels
  // only a few.
  int whiteColumns = 0;
  int yellowColumns = 0;
  int differing = -1;
  for (int attempt = 0; attempt < 100 && differing != 0; ++attempt) {
    app.flushScreen();
    backend.present();
    x11.sync();
    const auto shot = x11.grab(backend.x11Window());
    if (shot && shot->width == screen.width() && shot->height == screen.height()) {
      whiteColumns = yellowColumns = differing = 0;
      for (int x = at.x; x < at.x + size.x; ++x) {
        bool hasWhite = false;
        bool hasYellow = false;
        for (int y = at.y; y < at.y + size.y; ++y) {
          const std::uint32_t pixel = shot->at(x, y);
          if (pixel != rgbOf(screen, screen.getPixel(x, y))) ++differing;
          hasWhite = hasWhite || pixel == white;
          hasYellow = hasYellow || pixel == yellow;
        }
        whiteColumns += hasWhite;
        yellowColumns += hasYellow;
      }
    }
    if (differing != 0) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  if (differing != 0) fail("the window does not show the screen: " + std::to_string(differing));
  if (size.x < 100 || size.y < 50) fail("the graph pane is too small");
  if (whiteColumns < size.x / 2) fail("white in only " + std::to_string(whiteColumns) + " columns");
  if (yellowColumns < size.x / 2) fail("yellow in only " + std::to_string(yellowColumns) + " columns");
}

// STEP.MOD records r (a unit step) and y (a first-order lag with a time
// constant of 0.2 answering it) from 0 to 2 in steps of 0.01.
void checkSavedGraph(const fs::path& file) {
  MemoryBudget budget;
  const GraphLoadResult saved = LoadGraph(budget, file.string());
  if (saved.Code != kGraphLoaded) fail("the saved graph does not load: " + std::to_string(saved.Code));
  const GraphStore& store = saved.View->store;
  if (saved.View->CurveCount != 2) fail("curves: " + std::to_string(saved.View->CurveCount));
  if (store.SampleCount() != 201) fail("samples: " + std::to_string(store.SampleCount()));
  if (store.TimeMin() != 0.0f || std::fabs(store.TimeMax() - 2.0f) > 1e-5f) fail("time range");
  // r is 1 at every sample; y climbs from its first step towards 1.
  float previous = 0.0f;
  for (RecordIndex k = 0; k < store.SampleCount(); ++k) {
    const auto record = store.Record(k);
    if (record[0] != 1.0f) fail("r at sample " + std::to_string(k) + " = " + std::to_string(record[0]));
    if (!(record[1] > previous)) fail("y does not climb at sample " + std::to_string(k));
    previous = record[1];
  }
  if (store.Record(0)[1] > 0.1f) fail("y(0) = " + std::to_string(store.Record(0)[1]));
  if (std::fabs(previous - 1.0f) > 1e-3f) fail("y(2) = " + std::to_string(previous));
}

[[noreturn]] void runSession(const std::string& display, const fs::path& model) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  // 640x480 is shown pixel for pixel, so the window can be compared with
  // the screen exactly (the stretch of other modes has its own test).
  AppState state;
  state.screenModeIndex = 0;
  SdlOptions options;
  options.scale = 1;
  options.screenMode = state.screenModeIndex;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::open(options, &error);
  if (!backend) fail("no window: " + error);
  test::X11Reader x11(display);
  if (!x11.ok()) fail("cannot read the window back");

  MemoryBudget memory;
  ScriptedApp app(*backend, state, memory);
  ModelCommands commands(app);
  const fs::path graphFile = fs::path(model).replace_extension(".GR1");

  // Each step runs when the program next waits for input and says whether
  // it is done. A running model also lets the program idle now and then,
  // so the step after F9 waits for the run to end.
  std::vector<std::function<bool()>> script = {
      [&] { return app.putEvent(TEvent::key(key::kEnter)), true; },  // the title box
      [&] { return app.putEvent(TEvent::key(key::kF9)), true; },
      [&] {
        if (state.runActive || !onlyGraphWindow(app)) return false;
        checkWindowShowsTheGraph(app, *backend, x11);
        app.putEvent(TEvent::key(key::kF2));  // the graph window is current
        return true;
      },
      [&] {
        if (!fs::exists(graphFile)) fail("F2 did not save " + graphFile.string());
        app.putEvent(TEvent::key(key::altLetter('X')));
        return true;
      },
  };
  std::size_t next = 0;
  int idles = 0;
  app.onIdle = [&] {
    if (next < script.size()) {
      if (script[next]()) ++next;
    } else if (app.modalView() != &app) {
      app.putEvent(TEvent::key(key::kEnter));  // any question at exit
    } else if (++idles > 400) {
      fail("the program waited for input after its last key");
    }
  };
  app.start(false, {model.string()});
  app.run();
  if (next != script.size()) fail("the program ended before its script");
  checkSavedGraph(graphFile);
  _exit(0);
}

TEST(SdlRun, AModelRunsIntoItsGraphWindowWhichIsShownAndSaved) {
  test::XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started: " << server.whyNot();
  test::TempDir dir;
  const fs::path model = dir / "STEP.MOD";
  fs::copy_file(test::fixturePath("app/run/STEP.MOD"), model);
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(runSession(server.display(), model), ::testing::ExitedWithCode(0), "");
}

// A research model in the real window: F9 fills the grid while the program
// idles, the research window shows its plane as the X server shows it
// (white isolines of the first criterion over most of the plot's width),
// a dragged zone, F4 labels and F2 saving the result file, then Alt+X.
[[noreturn]] void runResearchSession(const std::string& display, const fs::path& model) {
  setenv("DISPLAY", display.c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  AppState state;
  state.screenModeIndex = 0;
  SdlOptions options;
  options.scale = 1;
  options.screenMode = state.screenModeIndex;
  std::string error;
  std::unique_ptr<SdlBackend> backend = SdlBackend::open(options, &error);
  if (!backend) fail("no window: " + error);
  test::X11Reader x11(display);
  if (!x11.ok()) fail("cannot read the window back");

  MemoryBudget memory;
  ScriptedApp app(*backend, state, memory);
  ModelCommands commands(app);
  const fs::path resultFile = fs::path(model).replace_extension(".RSH");
  const auto researchWindow = [&]() -> TWindow* {
    for (TWindow* w : app.desktop()->windows()) {
      if (w->title() == fs::absolute(resultFile).string()) return w;
    }
    return nullptr;
  };
  const auto mouse = [&](std::uint16_t what, int x, int y, std::uint8_t buttons) {
    TEvent e;
    e.what = what;
    e.mouse.where = {x, y};
    e.mouse.buttons = buttons;
    app.putEvent(e);
  };
  std::vector<std::function<bool()>> script = {
      [&] { return app.putEvent(TEvent::key(key::kEnter)), true; },  // the title box
      [&] { return app.putEvent(TEvent::key(key::kF9)), true; },
      [&] {
        // The grid is filled when its message stands.
        if (!researchWindow() || app.modalView() == &app) return false;
        app.putEvent(TEvent::key(key::kEnter));
        return true;
      },
      [&] {
        if (app.modalView() != &app) return false;
        app.flushScreen();
        backend->present();
        x11.sync();
        const auto shot = x11.grab(backend->x11Window());
        const Canvas& screen = backend->screen();
        if (!shot || shot->width != screen.width()) fail("no picture of the window");
        int whiteColumns = 0, differing = 0;
        for (int x = 50; x < 480; ++x) {
          bool white = false;
          for (int y = 40; y < 440; ++y) {
            differing += shot->at(x, y) != rgbOf(screen, screen.getPixel(x, y));
            white = white || shot->at(x, y) == rgbOf(screen, 15);
          }
          whiteColumns += white;
        }
        if (differing != 0) fail("the window does not show the screen: " + std::to_string(differing));
        if (whiteColumns < 300) fail("isolines in only " + std::to_string(whiteColumns) + " columns");
        mouse(evMouseDown, 150, 100, 1);
        mouse(evMouseMove, 300, 250, 1);
        mouse(evMouseUp, 300, 250, 0);
        app.putEvent(TEvent::key(key::kF4));
        app.putEvent(TEvent::key(key::kF2));
        return true;
      },
      [&] {
        if (!fs::exists(resultFile)) fail("F2 did not save " + resultFile.string());
        app.putEvent(TEvent::key(key::altLetter('X')));
        return true;
      },
  };
  std::size_t next = 0;
  int idles = 0;
  app.onIdle = [&] {
    if (next < script.size()) {
      if (script[next]()) ++next;
    } else if (app.modalView() != &app) {
      app.putEvent(TEvent::key(key::kEnter));  // any question at exit
    } else if (++idles > 4000) {
      fail("the program waited for input after its last key");
    }
  };
  app.start(false, {model.string()});
  app.run();
  if (next != script.size()) fail("the program ended before its script");
  ResearchState saved(resultFile.string());
  std::string loadError;
  if (!saved.LoadResearch(resultFile.string(), loadError)) fail(loadError);
  if (saved.StoredNodes != 25) fail("nodes: " + std::to_string(saved.StoredNodes));
  if (saved.record().LabelsShown != 1 || saved.labels.empty()) fail("no labels saved");
  if (saved.record().PassCounter != 8) fail("no zone: " + std::to_string(saved.record().PassCounter));
  _exit(0);
}

TEST(SdlRun, AResearchFillsItsWindowWhichIsShownAndSaved) {
  test::XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started: " << server.whyNot();
  test::TempDir dir;
  const fs::path model = dir / "GRID.MOD";
  fs::copy_file(test::fixturePath("app/research/GRID.MOD"), model);
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(runResearchSession(server.display(), model), ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace velmo
