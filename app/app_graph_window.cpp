#include "app/app_graph_window.h"

#include "app/main_app.h"
#include "graphs/graph_lifecycle.h"
#include "ui/toolkit/message_box.h"

namespace velmo {

TAppGraphWindow::TAppGraphWindow(const TRect& bounds, std::string title, int number,
                                 std::unique_ptr<TGraphView> graph, TMainApp& app)
    : TGraphWindow(bounds, std::move(title), number, std::move(graph)), app_(app) {
  // The status line follows the graph pane inside.
  helpCtx = hcNoContext;
}

bool TAppGraphWindow::valid(int command) {
  switch (GraphValid(graph(), command, app_.state().runActive)) {
    case GraphValidity::Valid:
      return TGraphWindow::valid(command);
    case GraphValidity::LoadFailed:
    case GraphValidity::Refused:
      return false;
    case GraphValidity::AskToSave: {
      const int answer = app_.messageBox(SaveChangedGraphsQuestion(), mfConfirmation, mfOKCancel);
      // One answer serves every graph window: the broadcast reaches them all
      // and each one that was changed saves or forgets its changes.
      message(&app_, evBroadcast, answer == cmOK ? cmGraphSaveIfModified : cmGraphDiscard, nullptr);
      return true;
    }
  }
  return true;
}

void TAppGraphWindow::handleEvent(TEvent& event) {
  if (event.what == evBroadcast && (event.message.command == cmGraphSaveIfModified ||
                                    event.message.command == cmGraphDiscard)) {
    const std::optional<GraphSaveResult> saved = HandleGraphBroadcast(graph(), event.message.command);
    if (saved && !saved->Ok) {
      app_.messageBox(saved->Message, mfError, mfOKButton);
    }
    return;  // the other graph windows hear it too
  }
  TGraphWindow::handleEvent(event);
}

}  // namespace velmo
