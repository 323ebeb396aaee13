#pragma once
// The model compiler's outside world in the interactive program: the graph
// window of every OUTPUT statement on the desktop (a rerun replaces each in
// place), the question about signals of outer loop levels, and the protocol
// file that failed to compile brought to the front.

#include <memory>
#include <vector>

#include "model/model_host.h"

namespace velmo {

class TGraphWindow;
class TMainApp;
class TView;

class InteractiveGraphHost : public ModelHost {
 public:
  explicit InteractiveGraphHost(TMainApp& app) : app_(app) {}

  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string& title, bool& levelOverride) override;
  void ShowProtocolFile(const std::string& fileName) override;

  // After a run: a graph window of the run that recorded no sample (the
  // compile or the resolving failed, or the run stopped before its first
  // output) leaves the desktop, and the window it replaced comes back.
  void SettleGraphWindows();

 private:
  struct Replacement {
    TGraphWindow* fresh = nullptr;
    std::unique_ptr<TView> old;  // nothing when the run opened a new window
  };
  TMainApp& app_;
  std::vector<Replacement> replacements_;
};

}  // namespace velmo
