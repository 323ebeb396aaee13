// The whole program in a real SDL2 window on a private X server: a model
// opened from the command line runs with F9, its graph is drawn in the
// window as the X server shows it, F2 saves the graph and Alt+X quits; a
// research model is explored, saved, closed and opened again. Every step
// waits for what it needs (with a generous limit), never for a fixed time.
// The session runs in a child process (a death test ending in _exit), so
// that what the X and GL client libraries keep for the life of a process is
// not reported as leaked by the sanitizer build.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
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
#include "app/research_window.h"
#include "graphs/graph_file.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "research/plot_text.h"
#include "research/research_state.h"
#include "tests/support/test_support.h"
#include "tests/support/xvfb_server.h"
#include "ui/platform/sdl_backend.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"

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

// The whole window as the X server shows it, once it shows the screen
// through its palette: the picture reaches the server some time after it
// was presented, which on a loaded machine may take a while.
test::WindowPixels shownScreen(TMainApp& app, SdlBackend& backend, test::X11Reader& x11) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  int differing = -1;
  while (std::chrono::steady_clock::now() < deadline) {
    app.flushScreen();
    backend.present();
    x11.sync();
    const Canvas& screen = backend.screen();
    auto shot = x11.grab(backend.x11Window());
    if (shot && shot->width == screen.width() && shot->height == screen.height()) {
      differing = 0;
      for (int y = 0; y < shot->height; ++y) {
        for (int x = 0; x < shot->width; ++x)
          differing += shot->at(x, y) != rgbOf(screen, screen.getPixel(x, y));
      }
      if (differing == 0) return *shot;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  fail("the window does not show the screen: " + std::to_string(differing) + " pixels differ");
}

// The graph pane as the X server shows it must be the application's screen
// through its palette, with the first two curves' colours (white, yellow)
// drawn along most of its width.
void checkWindowShowsTheGraph(TMainApp& app, SdlBackend& backend, test::X11Reader& x11) {
  TGraphWindow* graph = onlyGraphWindow(app);
  if (!graph) fail("no graph window after the run");
  const TPoint at = graph->pane().makeGlobal(TPoint{0, 0});
  const TPoint size = graph->pane().size;
  const test::WindowPixels shot = shownScreen(app, backend, x11);
  const Canvas& screen = backend.screen();
  const std::uint32_t white = rgbOf(screen, 15);
  const std::uint32_t yellow = rgbOf(screen, 14);
  // Columns of the pane with a pixel of the colour: a curve across the
  // plot covers most of them, the white title text and the curve labels
  // only a few.
  int whiteColumns = 0;
  int yellowColumns = 0;
  for (int x = at.x; x < at.x + size.x; ++x) {
    bool hasWhite = false;
    bool hasYellow = false;
    for (int y = at.y; y < at.y + size.y; ++y) {
      hasWhite = hasWhite || shot.at(x, y) == white;
      hasYellow = hasYellow || shot.at(x, y) == yellow;
    }
    whiteColumns += hasWhite;
    yellowColumns += hasYellow;
  }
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

// A step of a scripted session: what it waits for (named when it never
// comes) and the step itself, true when done.
struct SessionStep {
  const char* waitsFor;
  std::function<bool()> step;
};

// Runs the steps, each when the program next waits for input; any question
// after the last one is answered with Enter. A step that is not done within
// `patience` fails the session with what it waited for.
void runSteps(ScriptedApp& app, const std::vector<SessionStep>& script,
              std::chrono::seconds patience, const std::vector<std::string>& files) {
  std::size_t next = 0;
  auto since = std::chrono::steady_clock::now();
  app.onIdle = [&] {
    if (std::chrono::steady_clock::now() - since > patience) {
      fail(next < script.size() ? std::string("waited in vain for ") + script[next].waitsFor
                                : std::string("the program waited for input after its last key"));
    }
    if (next < script.size()) {
      if (script[next].step()) {
        ++next;
        since = std::chrono::steady_clock::now();
      }
    } else if (app.modalView() != &app) {
      app.putEvent(TEvent::key(key::kEnter));
    }
  };
  app.start(false, files);
  app.run();
  if (next != script.size())
    fail(std::string("the program ended while waiting for ") + script[next].waitsFor);
}

// The program's window on `display` and the X server's reader of it. 640x480
// is shown pixel for pixel, so the window can be compared with the screen
// exactly (the stretch of other modes has its own test).
struct RealWindow {
  explicit RealWindow(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    setenv("SDL_VIDEODRIVER", "x11", 1);
    state.screenModeIndex = 0;
    SdlOptions options;
    options.scale = 1;
    options.screenMode = state.screenModeIndex;
    std::string error;
    backend = SdlBackend::open(options, &error);
    if (!backend) fail("no window: " + error);
    x11 = std::make_unique<test::X11Reader>(display);
    if (!x11->ok()) fail("cannot read the window back");
    app = std::make_unique<ScriptedApp>(*backend, state, memory);
    commands = std::make_unique<ModelCommands>(*app);
  }
  AppState state;
  std::unique_ptr<SdlBackend> backend;
  std::unique_ptr<test::X11Reader> x11;
  MemoryBudget memory;
  std::unique_ptr<ScriptedApp> app;
  std::unique_ptr<ModelCommands> commands;  // the model menu's commands, bound to app
};

[[noreturn]] void runSession(const std::string& display, const fs::path& model) {
  RealWindow real(display);
  AppState& state = real.state;
  std::unique_ptr<SdlBackend>& backend = real.backend;
  test::X11Reader& x11 = *real.x11;
  ScriptedApp& app = *real.app;
  const fs::path graphFile = fs::path(model).replace_extension(".GR1");

  // A running model also lets the program idle now and then, so the step
  // after F9 waits for the run to end.
  const std::vector<SessionStep> script = {
      {"the title box", [&] { return app.putEvent(TEvent::key(key::kEnter)), true; }},
      {"the editor", [&] { return app.putEvent(TEvent::key(key::kF9)), true; }},
      {"the run to end",
       [&] {
         if (state.runActive || !onlyGraphWindow(app)) return false;
         checkWindowShowsTheGraph(app, *backend, x11);
         app.putEvent(TEvent::key(key::kF2));  // the graph window is current
         return true;
       }},
      {"the graph saved",
       [&] {
         if (!fs::exists(graphFile)) fail("F2 did not save " + graphFile.string());
         app.putEvent(TEvent::key(key::altLetter('X')));
         return true;
       }},
  };
  runSteps(app, script, std::chrono::seconds(120), {model.string()});
  checkSavedGraph(graphFile);
  _exit(0);
}

// Runs `session` in a child process on an X server of its own, with a copy
// of the fixture model; the child exits 0 when every step went as expected.
void expectSessionSucceeds(const std::string& fixture,
                           void (*session)(const std::string& display, const fs::path& model)) {
  test::XvfbServer server;
  if (server.display().empty()) GTEST_SKIP() << "no X server could be started: " << server.whyNot();
  test::TempDir dir;
  const fs::path model = dir / fs::path(fixture).filename();
  fs::copy_file(test::fixturePath(fixture), model);
  GTEST_FLAG_SET(death_test_style, "fast");
  EXPECT_EXIT(session(server.display(), model), ::testing::ExitedWithCode(0), "");
}

TEST(SdlRun, AModelRunsIntoItsGraphWindowWhichIsShownAndSaved) {
  expectSessionSucceeds("app/run/STEP.MOD", runSession);
}

const std::string kGridFilledText = utf8ToCp866(
    "Сетка заполнена - исследование завершено. Для уменьшения шага сетки нажмите ~F9~!");

// The radio buttons of the modal dialog titled `title`, when one stands.
TRadioButtons* modalRadios(TMainApp& app, const std::string& title) {
  auto* dialog = dynamic_cast<TDialog*>(app.modalView());
  if (!dialog || dialog->title() != title) return nullptr;
  for (const auto& v : dialog->subviews()) {
    if (auto* radios = dynamic_cast<TRadioButtons*>(v.get())) return radios;
  }
  return nullptr;
}

// A research model in the real window, the whole story: F9 opens the
// research window, whose plane fills node by node while the program idles;
// a dragged zone; F9 with the refinement dialogs halves the step along both
// shown axes and the zone's nodes come first; F4 labels, F2 saves, the
// window closes; F9 opens the study again from its result file, and the X
// server shows the same plot, labels and all.
[[noreturn]] void runResearchSession(const std::string& display, const fs::path& model) {
  RealWindow real(display);
  AppState& state = real.state;
  std::unique_ptr<SdlBackend>& backend = real.backend;
  test::X11Reader& x11 = *real.x11;
  ScriptedApp& app = *real.app;
  const fs::path resultFile = fs::path(model).replace_extension(".RSH");
  const auto window = [&]() -> TResearchWindow* {
    for (TWindow* w : app.desktop()->windows()) {
      if (auto* r = dynamic_cast<TResearchWindow*>(w)) return r;
    }
    return nullptr;
  };
  const auto gridFilledShown = [&] {
    const auto& m = app.messagesShown();
    return int(std::count(m.begin(), m.end(), "\x03" + kGridFilledText));
  };
  const auto mouse = [&](std::uint16_t what, int x, int y, std::uint8_t buttons) {
    TEvent e;
    e.what = what;
    e.mouse.where = {x, y};
    e.mouse.buttons = buttons;
    app.putEvent(e);
  };
  // The plot view's pixels as the server shows them; light green (node
  // markers) and white (the isolines of the first criterion) counted.
  struct Plot {
    std::vector<std::uint32_t> pixels;
    int green = 0;
    int whiteColumns = 0;
  };
  const auto plot = [&] {
    const test::WindowPixels shot = shownScreen(app, *backend, x11);
    TResearchView& view = window()->view();
    const TPoint at = view.makeGlobal(TPoint{0, 0});
    const Canvas& screen = backend->screen();
    Plot p;
    for (int x = at.x; x < at.x + view.size.x; ++x) {
      bool white = false;
      for (int y = at.y; y < at.y + view.size.y; ++y) {
        p.pixels.push_back(shot.at(x, y));
        p.green += shot.at(x, y) == rgbOf(screen, 10);
        white = white || shot.at(x, y) == rgbOf(screen, 15);
      }
      p.whiteColumns += white;
    }
    return p;
  };
  const std::string refineTitle = utf8ToCp866("Уменьшить шаг сетки");
  int midFill = 0;  // nodes stored when the filling plane was looked at
  bool firstRefinedInZone = false;
  Plot beforeClose;

  const std::vector<SessionStep> script = {
      {"the title box", [&] { return app.putEvent(TEvent::key(key::kEnter)), true; }},
      {"the editor", [&] { return app.putEvent(TEvent::key(key::kF9)), true; }},
      {"the grid to fill",
       [&] {
         TResearchWindow* w = window();
         if (!w) return false;
         const int stored = w->view().research().StoredNodes;
         if (midFill == 0 && stored > 0 && stored < 25 && app.modalView() == &app) {
           // Each computed node shows its marker at once.
           const Plot p = plot();
           if (p.green < 1 || p.green > stored)
             fail("markers while filling: " + std::to_string(p.green));
           midFill = stored;
         }
         if (gridFilledShown() != 1 || app.modalView() == &app) return false;
         if (midFill == 0) fail("the plane was never shown while the grid filled");
         app.putEvent(TEvent::key(key::kEnter));
         return true;
       }},
      {"the filled plane",
       [&] {
         if (app.modalView() != &app) return false;
         const Plot p = plot();
         if (p.whiteColumns < 300)
           fail("isolines in only " + std::to_string(p.whiteColumns) + " columns");
         mouse(evMouseDown, 150, 100, 1);
         mouse(evMouseMove, 300, 250, 1);
         mouse(evMouseUp, 300, 250, 0);
         app.putEvent(TEvent::key(key::kF9));
         return true;
       }},
      {"the refinement dialog",
       [&] {
         TRadioButtons* along = modalRadios(app, refineTitle);
         if (!along) return false;
         const ResearchRecord& r = window()->view().research().record();
         if (r.ZoneSelected != 1 || r.PassCounter != 8) fail("the drag selected no zone");
         if (along->itemCount() != 3 || along->chosen() != 0)
           fail("the refinement offers no visible axes first");
         app.putEvent(TEvent::key(key::kEnter));  // along the visible axes
         return true;
       }},
      {"the factor dialog",
       [&] {
         TRadioButtons* factor = modalRadios(app, refineTitle);
         if (!factor || factor->itemCount() != 4) return false;
         app.putEvent(TEvent::key(key::kEnter));  // twice as fine
         return true;
       }},
      {"the refined grid to fill",
       [&] {
         ResearchState& research = window()->view().research();
         const ResearchRecord& r = research.record();
         if (research.StoredNodes == 26) {
           // The first new node lies in the zone dragged.
           firstRefinedInZone = true;
           for (int axis : {int(r.AxisX), int(r.AxisY)}) {
             const float v = r.Current[AxisSlot(axis)];
             firstRefinedInZone = firstRefinedInZone && v >= r.ZoneMin[AxisSlot(axis)] &&
                                  v <= r.ZoneMax[AxisSlot(axis)];
           }
           if (!firstRefinedInZone) fail("the first refined node lies outside the zone");
         }
         if (gridFilledShown() != 2 || app.modalView() == &app) return false;
         if (r.NodeCount[1] != 9 || r.NodeCount[2] != 9 || research.StoredNodes != 81) {
           fail("refined grid: " + std::to_string(r.NodeCount[1]) + " x " +
                std::to_string(r.NodeCount[2]) + ", nodes " + std::to_string(research.StoredNodes));
         }
         if (!firstRefinedInZone) fail("no refined node was seen first");
         app.putEvent(TEvent::key(key::kEnter));
         return true;
       }},
      {"the refined plane",
       [&] {
         if (app.modalView() != &app) return false;
         app.putEvent(TEvent::key(key::kF4));
         app.putEvent(TEvent::key(key::kF2));
         return true;
       }},
      {"the labels saved",
       [&] {
         ResearchState& research = window()->view().research();
         if (research.Modified || research.record().LabelsShown != 1 || research.labels.empty())
           return false;
         if (!fs::exists(resultFile)) fail("F2 did not save " + resultFile.string());
         beforeClose = plot();
         app.putEvent(TEvent::key(key::altFKey(3)));
         return true;
       }},
      {"the research window to close",
       [&] {
         if (window() || app.modalView() != &app || state.runActive) return false;
         app.putEvent(TEvent::key(key::kF9));
         return true;
       }},
      {"the study opened again",
       [&] {
         if (!window() || gridFilledShown() != 3 || app.modalView() == &app) return false;
         app.putEvent(TEvent::key(key::kEnter));
         return true;
       }},
      {"the same picture",
       [&] {
         if (!window() || app.modalView() != &app) return false;
         const Plot after = plot();
         if (after.pixels.size() != beforeClose.pixels.size()) fail("the plot changed its size");
         int differing = 0;
         for (std::size_t i = 0; i < after.pixels.size(); ++i)
           differing += after.pixels[i] != beforeClose.pixels[i];
         if (differing != 0)
           fail("the plot opened again differs in " + std::to_string(differing) + " pixels");
         if (after.whiteColumns < 300) fail("no isolines after opening again");
         app.putEvent(TEvent::key(key::altLetter('X')));
         return true;
       }},
  };
  runSteps(app, script, std::chrono::seconds(120), {model.string()});
  ResearchState saved(resultFile.string());
  std::string loadError;
  if (!saved.LoadResearch(resultFile.string(), loadError)) fail(loadError);
  if (saved.StoredNodes != 81) fail("nodes: " + std::to_string(saved.StoredNodes));
  if (saved.record().LabelsShown != 1 || saved.labels.empty()) fail("no labels saved");
  _exit(0);
}

TEST(SdlRun, AResearchIsExploredSavedAndOpenedAgainWithTheSamePicture) {
  expectSessionSucceeds("app/research/GRID.MOD", runResearchSession);
}

}  // namespace
}  // namespace velmo
