#pragma once
// The application object: the toolkit's program with the system's menu bar,
// status lines and desktop, the idle indicator, the command handler, the
// start-up dialogs and the keyboard transcoder on the key path.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/graph_command_gate.h"
#include "app/shell_controller.h"
#include "app/shell_ui.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"
#include "ui/toolkit/program.h"

namespace velmo {

class TEditWindow;
class TIdleIndicatorView;
class TextFilePrinter;

class TMainApp : public TProgram, private ShellUi {
 public:
  // Opens the screen mode of the state (falling back to the default mode when
  // it cannot be opened) and builds desktop, menu bar and status line.
  TMainApp(Backend& backend, AppState& state, MemoryBudget& memory);
  ~TMainApp() override;

  // The start-up after construction: the configuration warning or the
  // command line's files in editor windows, the title dialog, and the Load
  // Model dialog when no window is open.
  void start(bool configInvalid, const std::vector<std::string>& filesToOpen);

  // A subsystem takes over a command. The handler returns false to leave
  // the event uncleared. Commands that nobody took and that the system
  // should have say so in a message box. An empty handler gives the command back.
  using CommandHandler = std::function<bool(TEvent& event)>;
  void setCommandHandler(Command command, CommandHandler handler);

  // An editor window on a file (untitled for an empty name) with the lowest
  // free window number, over the current window shifted 8 pixels right and
  // 15 down, or over the whole desktop when there is none.
  TEditWindow* openEditorWindow(const std::string& fileName);

  void handleEvent(TEvent& event) override;
  void idle() override;
  // Work done at every idle call besides the indicator (a research's
  // steps); an empty task removes it.
  void setIdleTask(std::function<void()> task) { idleTask_ = std::move(task); }
  std::unique_ptr<TDesktop> initDesktop(const TRect& bounds) override;
  std::unique_ptr<TMenuBar> initMenuBar(const TRect& bounds) override;
  std::unique_ptr<TStatusLine> initStatusLine(const TRect& bounds) override;
  unsigned char hotKeyLetter(unsigned char c) const override;
  void translateKey(TEvent& event) override;
  // While the application's own help context is the printing one, the
  // status line shows it whatever view has the focus.
  int getHelpCtx() const override;

  // The keyboard transcoder's hook on the keyboard port; printing takes it
  // away for its time.
  void setKeyboardHookInstalled(bool installed);
  // Prints text files for the text viewers the application opens.
  TextFilePrinter& textPrinter() { return *textPrinter_; }

  AppState& state() { return state_; }
  ShellController& shell() { return shell_; }
  MemoryBudget& memory() { return memory_; }
  const TIdleIndicatorView* idleIndicator() const { return indicator_; }

  // ShellUi, public for the subsystems that show the same boxes.
  int messageBox(const std::string& text, int kind, int buttons) override;
  // Every text the application's message boxes showed, oldest first.
  const std::vector<std::string>& messagesShown() const { return messagesShown_; }

 private:
  std::optional<int> radioDialog(const RadioDialogSpec& spec, int selected) override;
  int openScreenModeIndex() const override;
  bool openScreenMode(int index) override;
  void setCommandEnabled(Command command, bool enabled) override;
  void rebuildTexts() override;
  void showAbout() override;
  void showSecondPage() override;

  void insertIndicator();
  void rememberScreen();
  bool dispatchCommand(TEvent& event);

  AppState& state_;
  MemoryBudget& memory_;
  ShellController shell_;
  GraphCommandGate graphCommands_;
  TIdleIndicatorView* indicator_ = nullptr;
  std::map<Command, CommandHandler> handlers_;
  std::function<void()> idleTask_;
  std::unique_ptr<TextFilePrinter> textPrinter_;
  bool startModeFailed_ = false;
  int failedStartMode_ = 0;
  std::optional<Canvas> previousScreen_;
  std::vector<std::string> messagesShown_;
};

}  // namespace velmo
