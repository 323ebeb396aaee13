/*
 * Carries a Run command from the current editor window through preparation, the run itself and the
 * return to idle. execute is the frame: it narrows the commands, lets runner_ prepare the model,
 * and then either holds a research session or runs the model to its end. The runner gets this
 * object as its observer, so showListing and runStarting work on the same runEditor_ and saved
 * cursor that execute cleans up afterwards. The screen and the editor are given back before any
 * closing message, and runEditor_ and busy_ are reset after the last one.
 */
#include "app/run_command.h"

#include "app/command_sets.h"
#include "app/load_files.h"
#include "app/main_app.h"
#include "app/research_session.h"
#include "calc/dialog/formula_calculator_dialog.h"
#include "graphs/graph_view.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/message_box.h"

namespace velmo {

TextPair ListingWriteFailedText(const std::string& path) {
  // The literal is split because C is a hex digit: written in one piece, "\x03C" would be read as
  // a single character. The path is appended as it is, outside the conversion to CP866.
  return TextPair{"\x03" "Cannot write the listing " + path,
                  utf8ToCp866("\x03" "Не удалось записать листинг ") + path};
}

// Members are built in the order of their declaration, which matters here: researchHost_ keeps to
// host_ and researchPort_, and runner_ to researchHost_.
RunCommand::RunCommand(TMainApp& app)
    : app_(app),
      host_(app),
      researchPort_(app),
      researchHost_(&host_, "", &researchPort_),
      runner_(app.memory(), researchHost_),
      events_(app) {}

RunCommand::~RunCommand() = default;

// The order of the two tests counts: the questions may save the text, so modified() is read after
// them.
bool RunCommand::mayRun(TEditWindow& editor) {
  // Asking every window may show save questions; the answer "No" keeps the
  // text modified, and an unsaved model is not run.
  return app_.valid(cmClose) && !editor.editor()->modified();
}

void RunCommand::execute(const TEvent& event) {
  TDesktop* desktop = app_.desktop();
  auto* editor = desktop ? dynamic_cast<TEditWindow*>(desktop->currentWindow()) : nullptr;
  // mayRun comes last because it can put questions to the user, which a call without an editor or
  // during a run must not do.
  if (!editor || busy_ || !mayRun(*editor)) return;
  busy_ = true;
  runEditor_ = editor;

  TCommandSet outsideRunSet;
  outsideRunSet.disable(runCommandSet());
  app_.disableCommands(outsideRunSet);

  AppState& state = app_.state();
  // A run that Load Model posted keeps what it decided about the results.
  if (event.message.infoPtr == nullptr) {
    state.loadResearchResults =
        LookForResearchResults(app_, editor->title()) == ResearchResults::Load;
  }

  CalculatorForFailedFormula calculator(app_, runner_.context());
  // services holds plain pointers to locals of this method, so the run and the research session
  // both have to end before it returns.
  RunServices services;
  services.random = &state.random;
  services.events = &events_;
  services.calculator = &calculator;
  services.protocols = &protocols_;
  GraphViewSinks graphWindows;  // the host's graph windows record into their views
  services.outputs = &graphWindows;
  researchHost_.setTempDir(state.tempDir);
  researchHost_.setLoadResults(state.loadResearchResults);
  RunReport report;
  if (runner_.prepare(editor->title(), state.tempDir, services, report, this)) {
    if (ResearchState* research = researchHost_.research()) {
      // This branch does not go through runPrepared, so the busy cursor, the tiling and the locked
      // editor are set up by a direct call.
      runStarting();
      if (!researchHost_.loadError().empty()) {
        app_.messageBox("\x03" + researchHost_.loadError(), mfError, mfOKButton);
      }
      MainModelNodes nodes(runner_.context(), services, research->SingleRun);
      research->setModel(&runner_.context());
      app_.enableCommands(researchCommandSet());
      const std::string modelFile = editor->title();
      RunResearchSession(app_, *research, nodes, modelFile,
                         [this, modelFile, &services](const std::string& suffix, std::string& message) {
                           // On a failure the titles stay as they were and the reason goes back in
                           // message.
                           if (!RecompileForSingleRuns(runner_.context(), modelFile, services, message)) {
                             return false;
                           }
                           TitleGraphWindows(suffix);
                           return true;
                         });
      // The research is detached from the context before the model's root is released, so it is
      // not left pointing at a model without its tree.
      research->setModel(nullptr);
      ReleaseModelRoot(runner_.context());
      report.stage = RunReport::Stage::Finished;
      runner_.context().LastMessage.clear();
      researchHost_.takeResearch();
    } else {
      runner_.runPrepared(services, report, this);
    }
  }
  host_.SettleGraphWindows();

  // The run's editor may have lost its place; the desktop still has it.
  for (TWindow* window : desktop->windows()) {
    if (dynamic_cast<TEditWindow*>(window)) window->show();
  }
  // The flag is set in runStarting. When preparation fails before that, there is no saved cursor
  // to put back.
  if (savedCursorValid_) app_.backend().setMouseCursor(savedCursor_);
  savedCursorValid_ = false;
  endOfRun(*editor);
  // A stopped run that left a message gets it shown even if report.ok() holds. The test is made
  // here because reportError clears LastMessage.
  const bool stoppedWithMessage =
      report.stage == RunReport::Stage::Stopped && !runner_.context().LastMessage.empty();
  if (!report.listingFailedPath.empty()) {
    app_.messageBox(ListingWriteFailedText(report.listingFailedPath).pick(app_.state().language),
                    mfError, mfOKButton);
  }
  if (!report.ok() || stoppedWithMessage) reportError(*editor);
  runEditor_ = nullptr;
  // Cleared after the message boxes, so a Run command that arrives while one of them is open is
  // turned away.
  busy_ = false;
}

void RunCommand::TitleGraphWindows(const std::string& suffix) {
  if (suffix.empty() || !app_.desktop()) return;
  const ModelContext& model = runner_.context();
  // Outputs are numbered from 1, and a window belongs to an output when its graph is the very
  // object the model draws to.
  for (int n = 1; n <= model.OutputCount; ++n) {
    const GraphTarget* target = model.GraphWindows[static_cast<std::size_t>(n)];
    for (TWindow* window : app_.desktop()->windows()) {
      auto* graph = dynamic_cast<TGraphWindow*>(window);
      if (!graph || &graph->graph() != target) continue;
      // The suffix goes after the present title and the whole is cut to 80 characters: 75 plus a
      // suffix of 10 loses the last 5.
      graph->setTitle((graph->title() + suffix).substr(0, 80));
    }
  }
}

void RunCommand::showListing(const std::string& listingPath) {
  TDesktop* desktop = app_.desktop();
  if (!desktop) return;
  for (TWindow* window : desktop->windows()) {
    auto* shown = dynamic_cast<TEditWindow*>(window);
    // Windows with an earlier listing of the same path are closed before the new one opens, but
    // the run's own editor is spared even if it holds that file.
    if (shown && shown != runEditor_ && shown->editor()->fileName() == listingPath) shown->close();
  }
  app_.openEditorWindow(listingPath);
  if (runner_.context().modelStatus() == kModelFailed) message(&app_, evCommand, cmPrev, nullptr);
}

void RunCommand::runStarting() {
  savedCursor_ = app_.backend().mouseCursor();
  savedCursorValid_ = true;
  app_.backend().setMouseCursor(CursorShape::Busy);
  TileWindows(app_);
  if (runEditor_) {
    runEditor_->setCloseBox(false);
    runEditor_->editor()->setEnabled(false);
  }
  app_.state().runActive = true;
}

// Also reached when runStarting never ran, so it sets fixed idle states instead of restoring saved
// ones.
void RunCommand::endOfRun(TEditWindow& editor) {
  editor.setCloseBox(true);
  editor.editor()->setEnabled(true);
  editor.editor()->showCursor();
  app_.state().runActive = false;
  app_.enableCommands(idleCommandSet());
  app_.redrawAll();
}

void RunCommand::reportError(TEditWindow& runEditor) {
  ModelContext& model = runner_.context();
  const std::string text = "\x03" + model.LastMessage;
  model.LastMessage.clear();
  TDesktop* desktop = app_.desktop();
  auto* shown = desktop ? dynamic_cast<TEditWindow*>(desktop->currentWindow()) : nullptr;
  // The error goes to the editor window in front, which can be the listing; the run's editor is
  // the fallback when another kind of window or none is current.
  if (!shown) shown = &runEditor;
  shown->select();
  // ErrorColumn counts from 1 and the cursor from 0: column 5 becomes 4, and a column of 0 stays
  // at 0 instead of turning negative.
  shown->editor()->moveCursorTo(model.ErrorLine, std::max(model.ErrorColumn - 1, 0));
  app_.messageBox(text, mfError, mfOKButton);
}

}  // namespace velmo
