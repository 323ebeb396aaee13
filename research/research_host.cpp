/*
 * Forwards window, question and protocol calls to the wrapped host, answering null or false when
 * there is none, and owns the research state made for the current compile.
 */
#include "research/research_host.h"

#include "research/result_file.h"

namespace velmo {

GraphTarget* ResearchHost::PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                              const std::string& modelFileName) {
  return inner_ ? inner_->PrepareGraphWindow(n, curveCount, mode, modelFileName) : nullptr;
}

bool ResearchHost::AskSignalLevel(const std::string& title, bool& levelOverride) {
  return inner_ ? inner_->AskSignalLevel(title, levelOverride) : false;
}

void ResearchHost::ShowProtocolFile(const std::string& fileName) {
  if (inner_) inner_->ShowProtocolFile(fileName);
}

ResearchSetup* ResearchHost::CreateResearchView(const std::string& modelFileName) {
  research_ = std::make_unique<ResearchState>(ResearchResultFile(modelFileName, tempDir_), port_);
  loadError_.clear();
  if (loadResults_ && !research_->LoadResearch(research_->resultFile(), loadError_)) {
    // Start again with a fresh state, so that nothing a failed load has already read stays in it;
    // loadError_ keeps the reason.
    research_ = std::make_unique<ResearchState>(ResearchResultFile(modelFileName, tempDir_), port_);
  }
  return research_.get();
}

}  // namespace velmo
