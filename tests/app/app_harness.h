#pragma once
// The application on the headless backend: a test queues a script, starts
// the program, lets it run until the script ends (which quits it), and then
// looks at the state, the messages shown and the screen.

#include <memory>
#include <string>
#include <vector>

#include "app/main_app.h"
#include "model/core/memory_budget.h"
#include "ui/platform/headless_backend.h"

namespace velmo::test {

class AppHarness {
 public:
  explicit AppHarness(AppState initial = {}, HeadlessOptions options = {})
      : backend_(withQuitAtEnd(options)), state_(std::move(initial)) {
    app_ = std::make_unique<TMainApp>(backend_, state_, memory_);
    app_->setEndWhenInputEnds(true);
    // Without a model loader the start would end in its message box; tests
    // that look at it take the handler away again.
    app_->setCommandHandler(cmLoadModel, [](TEvent&) { return true; });
  }

  // Appends script lines (the headless script format).
  void script(const std::string& text) {
    if (!backend_.loadScript(text)) ADD_FAILURE() << "script: " << backend_.error();
  }
  // Start-up and the event loop until the script has run out.
  void run(bool configInvalid = false, const std::vector<std::string>& files = {}) {
    app_->start(configInvalid, files);
    if (!app_->inputEnded()) app_->run();
  }

  TMainApp& app() { return *app_; }
  AppState& state() { return state_; }
  HeadlessBackend& backend() { return backend_; }
  MemoryBudget& memory() { return memory_; }
  const std::vector<std::string>& messages() const { return app_->messagesShown(); }

 private:
  static HeadlessOptions withQuitAtEnd(HeadlessOptions options) {
    options.quitWhenScriptEnds = true;
    return options;
  }

  HeadlessBackend backend_;
  AppState state_;
  MemoryBudget memory_;
  std::unique_ptr<TMainApp> app_;
};

}  // namespace velmo::test
