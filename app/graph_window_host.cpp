/*
 * Gives the model compiler its graph windows on the desktop and settles afterwards which of them
 * stay. PrepareGraphWindow takes a window of the same title off the desktop, keeps it in
 * replacements_ and puts a new one in its place. SettleGraphWindows has to follow once the run is
 * over: it looks at the samples recorded and drops either the old window or the new one. The other
 * two methods bring the compiler's question and its protocol file to the user.
 */
#include "app/graph_window_host.h"

#include <algorithm>

#include "app/app_graph_window.h"
#include "app/main_app.h"
#include "graphs/graph_lifecycle.h"
#include "model/core/cp866.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {

namespace {

// The front-most window of the desktop that passes the test.
template <class Window, class Test>
Window* frontWindow(TDesktop& desktop, Test test) {
  // Walked from the back of the list, where the front-most window stands.
  const std::vector<TWindow*> windows = desktop.windows();
  for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
    if (auto* window = dynamic_cast<Window*>(*it); window && test(*window)) return window;
  }
  return nullptr;
}

}  // namespace

GraphTarget* InteractiveGraphHost::PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                                      const std::string& modelFileName) {
  TDesktop* desktop = app_.desktop();
  if (!desktop || n < 0) return nullptr;
  const std::string title = GraphWindowTitle(modelFileName, n);
  app_.state().graphFileName.clear();
  TRect bounds = desktop->getExtent();
  // The window replaced is kept aside until the run has shown that its
  // successor records something; a window of an earlier compile pass of
  // this run simply goes.
  Replacement* replacement = nullptr;
  // The title, made of the model file name and n, is what identifies a window across runs.
  if (auto* old = frontWindow<TGraphWindow>(
          *desktop, [&](const TGraphWindow& w) { return w.title() == title; })) {
    bounds = old->getBounds();
    // A match means that this run made the window found. If pass 1 puts B in place of A and pass 2
    // puts C in place of B, the entry keeps A as `old`, B is disposed of and C becomes `fresh`.
    for (Replacement& r : replacements_) {
      if (r.fresh == old) replacement = &r;
    }
    std::unique_ptr<TView> removed = desktop->remove(old);
    if (replacement) {
      app_.dispose(std::move(removed));
    } else {
      replacement = &replacements_.emplace_back(Replacement{nullptr, std::move(removed)});
    }
  }
  if (!replacement) replacement = &replacements_.emplace_back();
  // Cleared before the view is made, so that the early return below leaves no pointer to the
  // window just removed.
  replacement->fresh = nullptr;
  std::unique_ptr<TGraphView> view = PrepareGraphView(
      app_.memory(), n, curveCount, static_cast<std::uint8_t>(mode), modelFileName);
  if (!view) return nullptr;
  const int number = desktop->lowestFreeNumber();
  auto* window = static_cast<TAppGraphWindow*>(app_.insertWindow(
      std::make_unique<TAppGraphWindow>(bounds, title, number, std::move(view), app_)));
  replacement->fresh = window;
  return &window->graph();
}

void InteractiveGraphHost::SettleGraphWindows() {
  // Moved out first, so the next run starts with an empty list on every way out of this method.
  std::vector<Replacement> replacements = std::move(replacements_);
  replacements_.clear();
  TDesktop* desktop = app_.desktop();
  if (!desktop) return;
  const std::vector<TWindow*> shown = desktop->windows();
  for (Replacement& r : replacements) {
    // A research closes every graph window itself.
    const bool onDesktop = r.fresh && std::find(shown.begin(), shown.end(), r.fresh) != shown.end();
    if (!onDesktop) {
      if (r.old) app_.dispose(std::move(r.old));
      continue;
    }
    if (r.fresh->graph().store.SampleCount() > 0) {
      if (r.old) app_.dispose(std::move(r.old));
      continue;
    }
    app_.dispose(desktop->remove(r.fresh));
    // The pointer was stored as a TView but came from a TGraphWindow found on the desktop, so the
    // cast down holds. release() hands the ownership on to the new pointer.
    if (r.old) app_.insertWindow(std::unique_ptr<TWindow>(static_cast<TWindow*>(r.old.release())));
  }
}

bool InteractiveGraphHost::AskSignalLevel(const std::string& title, bool& levelOverride) {
  const std::vector<std::string> items = {utf8ToCp866("Нельзя использовать"),
                                          utf8ToCp866("Разрешить на Ваш страх и риск")};
  // The index follows the order of `items`: 1 is the permission. The present setting is
  // preselected, and a cancelled dialog leaves it unchanged.
  const std::optional<int> chosen = radioDialog(app_, title, "", items, levelOverride ? 1 : 0);
  if (!chosen) return false;
  levelOverride = *chosen == 1;
  return true;
}

void InteractiveGraphHost::ShowProtocolFile(const std::string& fileName) {
  TDesktop* desktop = app_.desktop();
  if (!desktop) return;
  // A file already open in an editor window is selected there instead of being opened a second
  // time.
  if (auto* shown = frontWindow<TEditWindow>(
          *desktop, [&](const TEditWindow& w) { return w.editor()->fileName() == fileName; })) {
    shown->select();
    return;
  }
  app_.openEditorWindow(fileName);
}

}  // namespace velmo
