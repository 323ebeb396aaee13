#pragma once
// A model host that keeps the research of the model it compiles: it makes
// the ResearchState when the RESEARCH statement asks for it (loading the
// result file when told to) and hands graph windows and questions to the
// host it wraps.

#include <memory>
#include <string>

#include "model/model_host.h"
#include "research/research_state.h"

namespace velmo {

class ResearchHost : public ModelHost {
 public:
  // `inner` may be null (no graph windows, no questions asked).
  ResearchHost(ModelHost* inner, std::string tempDir, ResearchPort* port = nullptr)
      : inner_(inner), tempDir_(std::move(tempDir)), port_(port) {}

  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string& title, bool& levelOverride) override;
  void ShowProtocolFile(const std::string& fileName) override;
  ResearchSetup* CreateResearchView(const std::string& modelFileName) override;

  // Whether the next research continues from its result file.
  void setLoadResults(bool load) { loadResults_ = load; }
  // The research made by the last compile (null when there is none).
  ResearchState* research() { return research_.get(); }
  std::unique_ptr<ResearchState> takeResearch() { return std::move(research_); }
  // Why the result file could not be loaded (empty when it was, or was not
  // asked for); the research then starts from the model's loops.
  const std::string& loadError() const { return loadError_; }
  void setTempDir(std::string tempDir) { tempDir_ = std::move(tempDir); }

 private:
  ModelHost* inner_;
  std::string tempDir_;
  ResearchPort* port_;
  bool loadResults_ = false;
  std::unique_ptr<ResearchState> research_;
  std::string loadError_;
};

}  // namespace velmo
