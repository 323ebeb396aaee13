/*
 * Closes the graph windows, inserts the research window and handles events until it leaves the
 * desktop, while an idle task computes nodes. The window's constructor makes its view the
 * research's port, so the former port is remembered before that and put back after the window is
 * gone. The idle task refers to a local variable and must be removed before the function returns.
 */
#include "app/research_session.h"

#include "app/commands.h"
#include "app/main_app.h"
#include "app/research_window.h"
#include "graphs/window/graph_window.h"
#include "research/research_state.h"
#include "ui/toolkit/desktop.h"

namespace velmo {

void RunResearchSession(TMainApp& app, ResearchState& research, NodeRunner& nodes,
                        const std::string& modelName,
                        std::function<bool(const std::string&, std::string&)> recompile) {
  TDesktop* desktop = app.desktop();
  if (!desktop) return;
  ResearchPort* previousPort = research.port();
  for (TWindow* w : desktop->windows()) {
    if (dynamic_cast<TGraphWindow*>(w)) w->close();
  }
  auto* window = static_cast<TResearchWindow*>(app.insertWindow(
      std::make_unique<TResearchWindow>(desktop->getExtent(), research, app)));
  window->view().setModelName(modelName);
  window->view().setNodes(&nodes);
  window->view().recompileForSingleRuns = std::move(recompile);
  research.record().Status = rsWaiting;
  research.RestartSweeps();
  research.LastSave = research.now();

  bool stepping = false;
  app.setIdleTask([&research, &nodes, &stepping] {
    // A step can open a question whose own loop comes back to the idle task; stepping keeps a
    // second step from starting inside the first.
    if (stepping || research.record().Status != rsWaiting) return;
    stepping = true;
    research.ResearchStep(nodes);
    stepping = false;
  });
  bool quitProgram = false;
  // Single runs hide the window; it stays the research's all the same.
  while (desktop->holds(window)) {
    TEvent event;
    app.getEvent(event);
    if (event.what == evNothing) {
      // With no input left and nothing queued, the window could not be closed by an event, so the
      // loop would not end.
      if (app.inputEnded() && !app.hasPendingEvents()) break;
      continue;
    }
    if (event.what == evCommand && event.message.command == cmQuit) {
      // Quitting the program ends the research first, when it agrees.
      if (window->valid(cmQuit)) {
        quitProgram = true;
        break;
      }
      continue;
    }
    app.handleEvent(event);
  }
  app.setIdleTask(nullptr);
  // After an ordinary close the window has already left the desktop and must not be removed again.
  if (desktop->holds(window)) app.dispose(desktop->remove(window));
  research.setPort(previousPort);
  // Put back last, so the program's own loop meets the quit when the research is over.
  if (quitProgram) app.putEvent(TEvent::command(cmQuit));
}

}  // namespace velmo
