#pragma once
// A graph window: a tileable toolkit window whose interior is one graph
// pane, and, while marks are shown, the mark labels above it.

#include <memory>
#include <string>

#include "graphs/graph_view.h"
#include "graphs/window/graph_pane.h"
#include "ui/toolkit/window.h"

namespace velmo {

class TGraphWindow : public TWindow {
 public:
  // The view's painter becomes the window's pane.
  TGraphWindow(const TRect& bounds, std::string title, int number, std::unique_ptr<TGraphView> graph);

  TGraphPane& pane() { return *pane_; }
  TGraphView& graph() { return pane_->graph(); }
  void changeBounds(const TRect& bounds) override;
  // The graph view; mark labels on it print as the screen shows them.
  TView* viewToPrint() override { return pane_; }

 private:
  TGraphPane* pane_;
};

}  // namespace velmo
