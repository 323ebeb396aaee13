#pragma once
// The Run command in the interactive program: the model of the current
// editor window goes through the model runner while the program shows its
// listing, tiles its graph windows, keeps the editor locked and only the run
// commands enabled, and afterwards gives everything back and shows the
// error where the model has it.

#include <memory>
#include <string>

#include "app/app_run_events.h"
#include "app/graph_window_host.h"
#include "app/interactive_research.h"
#include "engine/model_runner.h"
#include "engine/protocol_elements.h"
#include "model/core/text_pair.h"
#include "research/research_host.h"
#include "ui/platform/backend.h"

namespace velmo {

class TEditWindow;
class TMainApp;

// The message of a listing that could not be written (centred).
TextPair ListingWriteFailedText(const std::string& path);
struct TEvent;

class RunCommand : private RunObserver {
 public:
  explicit RunCommand(TMainApp& app);
  ~RunCommand() override;

  // cmRun. Does nothing unless the current window is an editor whose model
  // is saved and every window agrees to close.
  void execute(const TEvent& event);

  // The context of the last run (its root is released after the run).
  ModelContext& model() { return runner_.context(); }

 private:
  void showListing(const std::string& listingPath) override;
  void runStarting() override;
  bool mayRun(TEditWindow& editor);
  void endOfRun(TEditWindow& editor);
  void reportError(TEditWindow& runEditor);
  // The graph windows of the single runs take the suffix into their titles.
  void TitleGraphWindows(const std::string& suffix);

  TMainApp& app_;
  InteractiveGraphHost host_;
  MessageBoxResearchPort researchPort_;
  ResearchHost researchHost_;
  ModelRunner runner_;
  ProgramRunEvents events_;
  ProtocolElementRunner protocols_;
  TEditWindow* runEditor_ = nullptr;
  CursorShape savedCursor_ = CursorShape::Arrow;
  bool savedCursorValid_ = false;
  bool busy_ = false;
};

}  // namespace velmo
