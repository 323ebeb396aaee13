#pragma once
// The toolkit view that shows a graph view in its window: it draws the
// graph through the window's buffer (in full, or just what the recorder
// added), answers the graph commands, opens the property menu as a pop-up,
// and shows the values under the mouse.

#include <memory>

#include "graphs/graph_table.h"
#include "graphs/graph_view.h"
#include "ui/toolkit/view.h"

namespace velmo {

class TGraphPane : public TView, public GraphPainter {
 public:
  TGraphPane(const TRect& bounds, std::unique_ptr<TGraphView> graph);
  ~TGraphPane() override;

  TGraphView& graph() { return *graph_; }
  const TGraphView& graph() const { return *graph_; }

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  void DrawIncremental(TGraphView& view, double lower, double upper, float headroom) override;

 private:
  void command(int command);
  void radioCommand(int command);
  void propertiesCommand();
  void saveCommand();
  void saveAsCommand();
  void writeTableCommand(TableFormat format);
  void marksCommand();
  void removeMarkLabels();
  void popupMenu();
  void mouseMoved(const TEvent& event);
  void changedSettings();

  std::unique_ptr<TGraphView> graph_;
};

}  // namespace velmo
