/*
 * Fills a tileable window's client area with one graph pane, selects that pane, and fits it again
 * whenever changeBounds gives the window a new size.
 */
#include "graphs/window/graph_window.h"

namespace velmo {

TGraphWindow::TGraphWindow(const TRect& bounds, std::string title, int number,
                           std::unique_ptr<TGraphView> graph)
    : TWindow(bounds, std::move(title), number) {
  options |= ofTileable;
  pane_ = insert(std::make_unique<TGraphPane>(clientRect(), std::move(graph)));
  pane_->select();
}

void TGraphWindow::changeBounds(const TRect& bounds) {
  TWindow::changeBounds(bounds);
  pane_->changeBounds(clientRect());
}

}  // namespace velmo
