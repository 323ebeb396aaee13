#pragma once
// The graph windows of the application: they refuse to close while a model
// runs, ask once at exit whether the changed graphs are to be saved, and
// take the answer that any of them broadcast.

#include <memory>
#include <string>

#include "graphs/window/graph_window.h"

namespace velmo {

class TMainApp;

class TAppGraphWindow : public TGraphWindow {
 public:
  TAppGraphWindow(const TRect& bounds, std::string title, int number,
                  std::unique_ptr<TGraphView> graph, TMainApp& app);

  bool valid(int command) override;
  void handleEvent(TEvent& event) override;

 private:
  TMainApp& app_;
};

}  // namespace velmo
