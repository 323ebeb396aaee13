#pragma once
// The model compiler's outside world in the interactive program: the graph
// window of every OUTPUT statement on the desktop (a rerun replaces each in
// place), the question about signals of outer loop levels, and the protocol
// file that failed to compile brought to the front.

#include "model/model_host.h"

namespace velmo {

class TMainApp;

class InteractiveGraphHost : public ModelHost {
 public:
  explicit InteractiveGraphHost(TMainApp& app) : app_(app) {}

  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string& title, bool& levelOverride) override;
  void ShowProtocolFile(const std::string& fileName) override;

 private:
  TMainApp& app_;
};

}  // namespace velmo
