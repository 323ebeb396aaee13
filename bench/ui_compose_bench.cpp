// Composing the screen: the desktop's background and every window buffer in
// z-order, with one window repainted (as happens on each change), and an
// incremental paint into a covered window (as a graph does during a run).
#include <benchmark/benchmark.h>

#include <memory>

#include "ui/platform/canvas.h"
#include "ui/platform/headless_backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/program.h"

namespace {

using namespace velmo;

struct Scene {
  Language language = Language::English;
  HeadlessBackend backend;
  TProgram program{backend, language};
  std::vector<TEditWindow*> windows;
  Scene() {
    program.buildViews();
    for (int i = 0; i < 6; ++i) {
      auto w = std::make_unique<TEditWindow>(TRect(20 * i, 15 * i, 300 + 20 * i, 250 + 15 * i), "", i + 1);
      w->editor()->buffer().setText("K = 1;\nFOR T = 0 TO 10 STEP 0.01\nX: INTEG(K);\nnext\n");
      windows.push_back(static_cast<TEditWindow*>(program.insertWindow(std::move(w))));
    }
    program.flushScreen();
  }
};

void BM_ComposeAfterOneWindowChanged(benchmark::State& state) {
  Scene scene;
  for (auto _ : state) {
    scene.windows[2]->drawView();
    scene.program.flushScreen();
  }
}
BENCHMARK(BM_ComposeAfterOneWindowChanged);

void BM_IncrementalPaintIntoCoveredWindow(benchmark::State& state) {
  Scene scene;
  TView* editor = scene.windows[0]->editor();
  int x = 0;
  for (auto _ : state) {
    editor->paint([&](Canvas& c) { c.putPixel(x++ % 200, 50, 14); });
    scene.program.flushScreen();
  }
}
BENCHMARK(BM_IncrementalPaintIntoCoveredWindow);

}  // namespace
