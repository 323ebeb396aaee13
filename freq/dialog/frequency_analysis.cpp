/*
 * Runs a frequency analysis from the dialog to the finished graph window. The accepted settings
 * choose the view, the view goes into a new window, and the sweep then computes one point at a
 * time while the recorder appends each to that window's store. Everything happens in one call, so
 * the screen is refreshed from inside the loop.
 */
#include "freq/dialog/frequency_analysis.h"

#include <memory>

#include "freq/dialog/freq_dialog.h"
#include "freq/dialog/redraw_clock.h"
#include "freq/freq_graph.h"
#include "freq/freq_recording.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "ui/platform/backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"

namespace velmo {
namespace {

// The busy cursor for as long as the computation runs.
class BusyCursor {
 public:
  // Remembers the shape in use before changing it, so that the destructor can put it back on every
  // way out of the computation.
  explicit BusyCursor(Backend& backend) : backend_(backend), before_(backend.mouseCursor()) {
    backend_.setMouseCursor(CursorShape::Busy);
  }
  ~BusyCursor() { backend_.setMouseCursor(before_); }
  BusyCursor(const BusyCursor&) = delete;
  BusyCursor& operator=(const BusyCursor&) = delete;

 private:
  Backend& backend_;
  CursorShape before_;
};

void showNow(TProgram& program, TGraphWindow& window) {
  window.pane().drawView();
  program.flushScreen();
}

}  // namespace

bool computeIntoWindow(TProgram& program, TGraphWindow& window, const FreqSettings& settings) {
  const BusyCursor busy(program.backend());
  FrequencySweep sweep(settings);
  FreqRecorder recorder(window.graph().store, settings.Characteristic);
  // The interval starts here, so a computation that ends within it is drawn only once, after the
  // loop.
  RedrawClock redraw([&program] { return program.clock(); }, kFreqRedrawInterval);
  bool recorded = true;
  // A failed append ends the sweep early; the points stored before it are still drawn below.
  while (recorded && !sweep.done()) {
    recorded = recorder.record(sweep.step());
    if (redraw.due()) showNow(program, window);
  }
  window.graph().Modified = 1;
  // Points recorded since the last timed redraw are not on the screen yet, so this final one is
  // needed.
  showNow(program, window);
  return recorded;
}

TGraphWindow* RunFrequencyAnalysis(TProgram& program, FreqSettings& settings, MemoryBudget& memory,
                                   const std::string& generatedDir) {
  if (!EditFreqSettings(program, settings)) return nullptr;
  const std::string fileName = generatedDir + kFreqGraphFileName;
  std::unique_ptr<TGraphView> view = makeFreqGraphView(memory, settings.Characteristic);
  view->GraphFile = fileName;
  TDesktop* desk = program.desktop();
  const TRect bounds = desk ? desk->getExtent() : program.getExtent();
  const int number = desk ? desk->lowestFreeNumber() : 0;
  // The view is moved into the window, so its file name has to be set beforehand; from here on it
  // is reached through the window.
  auto* window = static_cast<TGraphWindow*>(program.insertWindow(
      std::make_unique<TGraphWindow>(bounds, fileName, number, std::move(view))));
  if (!computeIntoWindow(program, *window, settings))
    messageBox(program, "\x03" + utf8ToCp866("Мало памяти для графика"), mfError | mfOKButton);
  return window;
}

}  // namespace velmo
