#pragma once
// The graph windows of a batch run: plain graph views, one per OUTPUT, kept
// after the run so they can be written to their files. A level question is
// answered "must not be used", as a user who is not there would.

#include <memory>
#include <string>
#include <vector>

#include "graphs/graph_view.h"
#include "model/model_host.h"

namespace velmo {

class MemoryBudget;

class BatchGraphHost : public ModelHost {
 public:
  explicit BatchGraphHost(MemoryBudget& budget) : budget_(budget) {}

  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string& title, bool& levelOverride) override;
  void ShowProtocolFile(const std::string& fileName) override { errorFile_ = fileName; }

  // The protocol file a compile error lies in; empty when it lies in the model.
  const std::string& errorFile() const { return errorFile_; }

  // The views in graph order (n from 0); a rerun replaces each in place.
  const std::vector<std::unique_ptr<TGraphView>>& views() const { return views_; }

 private:
  MemoryBudget& budget_;
  std::vector<std::unique_ptr<TGraphView>> views_;
  std::string errorFile_;
};

}  // namespace velmo
