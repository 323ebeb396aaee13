/*
 * Ties the toolkit program, the shell controller and the backend together and routes commands
 * between them. Construction opens the screen mode before the base class measures the screen, then
 * builds the views and hooks the keyboard; start shows the messages and windows that need the
 * finished object. A command passes through the toolkit, then an installed handler, the shell and
 * the built-in cases, until one takes it. Idle time refreshes the graph commands and the indicator
 * and runs the background task. Changing the mode or the language puts the indicator back over the
 * rebuilt screen.
 */
#include "app/main_app.h"

#include "app/config_messages.h"
#include "app/idle_indicator_view.h"
#include "app/keyboard_transcoder.h"
#include "app/menu_builder.h"
#include "app/not_available.h"
#include "app/picture_view.h"
#include "app/printing.h"
#include "app/screen_modes.h"
#include "app/status_builder.h"
#include "app/tool_commands.h"
#include "graphs/window/graph_window.h"
#include "ui/platform/backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/help_viewer.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/window.h"

namespace velmo {
namespace {

// The base program measures the screen when it is built, so the mode has to
// be open before. A mode that does not open leaves the default one.
Backend& withStartMode(Backend& backend, const AppState& state) {
  // Mode 1 is the fallback, and it is not opened again when the backend is already in it. The
  // result is not reported here: the constructor finds out by comparing the mode indexes.
  if (!backend.setScreenMode(state.screenModeIndex) && backend.screenModeIndex() != 1) {
    backend.setScreenMode(1);
  }
  return backend;
}

// The commands of parts of the program that are not there yet; each says so
// until its part takes it over with setCommandHandler.
constexpr Command kSystemCommands[] = {
    cmNew, cmLoadModel,  cmLoadProtocol, cmLoadGraph,   cmRun,
    cmCalculator, cmFrequency,
};

// The help topics of the Help menu's own items.
constexpr int kFaqTopic = 38;
constexpr int kLicenseTopic = 37;

}  // namespace

TMainApp::TMainApp(Backend& backend, AppState& state, MemoryBudget& memory)
    : TProgram(withStartMode(backend, state), state.language),
      state_(state),
      memory_(memory),
      shell_(state, *this),
      textPrinter_(std::make_unique<AppTextFilePrinter>(*this)) {
  // If the state asks for mode 3 and mode 1 is open, 3 is kept for the message in start and the
  // state is corrected to 1. The box has to wait because there are no views yet.
  if (backend.screenModeIndex() != state_.screenModeIndex) {
    startModeFailed_ = true;
    failedStartMode_ = state_.screenModeIndex;
    state_.screenModeIndex = static_cast<std::int16_t>(backend.screenModeIndex());
  }
  // Must follow the correction above, so that the table row is that of the mode really open.
  state_.secondPageAvailable = kScreenModes[state_.screenModeIndex].secondPage ? 1 : 0;
  // Runs in this constructor's body because the init overrides need state_, and virtual calls made
  // while the base is being constructed would not reach them.
  buildViews();
  helpCtx = hcApplication;
  insertIndicator();
  shell_.updateVideoPage2();
  setKeyboardHookInstalled(true);
  shell_.installKeyboardHook();
  InstallToolCommands(*this);
  InstallPrintCommands(*this);
}

// The hook captures this object, while the backend belongs to the caller and can live longer.
TMainApp::~TMainApp() { backend().setKeyboardHook({}); }

void TMainApp::setKeyboardHookInstalled(bool installed) {
  if (installed) {
    backend().setKeyboardHook([this](std::uint8_t byte) { shell_.keyboardPortByte(byte); });
  } else {
    backend().setKeyboardHook({});
  }
}

int TMainApp::getHelpCtx() const { return helpCtx == hcPrinting ? helpCtx : TProgram::getHelpCtx(); }

void TMainApp::insertIndicator() {
  // Later calls come after a mode or text change: the existing view is moved to the new width and
  // brought to the front instead of a second one being inserted.
  if (indicator_) {
    indicator_->changeBounds(TIdleIndicatorView::boundsFor(size.x));
    makeFirst(indicator_);
  } else {
    indicator_ = insert(std::make_unique<TIdleIndicatorView>(size.x));
  }
  indicator_->invalidate();
}

TEditWindow* TMainApp::openEditorWindow(const std::string& fileName) {
  TDesktop* desk = desktop();
  // Number and bounds are worked out before insertion, since the new window would otherwise count
  // as the current one.
  const int number = desk->lowestFreeNumber();
  TRect bounds = desk->getExtent();
  if (const TWindow* current = desk->currentWindow()) bounds = current->getBounds().move(8, 15);
  auto* window = static_cast<TEditWindow*>(
      insertWindow(std::make_unique<TEditWindow>(bounds, fileName, number)));
  // The editor reads its file before it has a screen to complain on.
  if (const std::string& error = window->editor()->loadError(); !error.empty()) {
    // A failed read is reported, but the window stays open and is still returned.
    messageBox("\x03" + error, mfError, mfOKButton);
  }
  return window;
}

// The order is what the user sees: the screen mode error, the configuration warning or the files,
// then the title dialog. With an invalid configuration the files from the command line are not
// opened.
void TMainApp::start(bool configInvalid, const std::vector<std::string>& filesToOpen) {
  // No graph window yet: the Graphic menu starts grey.
  graphCommands_.update(*this, false, false);
  if (startModeFailed_) messageBox(screenModeErrorMessage(failedStartMode_), mfError, mfOKButton);
  if (configInvalid) {
    messageBox(configInvalidAtStartMessage(state_.configFile), mfWarning, mfOKButton);
  } else {
    for (const std::string& file : filesToOpen) openEditorWindow(file);
  }
  showAbout();
  // Shift taps made while the start-up boxes were open may have switched the input, so typing
  // begins in Latin.
  state_.cyrillicInput = false;
  // Tested after the files have been opened; the Load Model dialog is posted for the event loop
  // instead of being run from here.
  if (desktop() && desktop()->windows().empty()) putEvent(TEvent::command(cmLoadModel));
}

void TMainApp::setCommandHandler(Command command, CommandHandler handler) {
  if (handler) {
    handlers_[command] = std::move(handler);
  } else {
    handlers_.erase(command);
  }
}

void TMainApp::handleEvent(TEvent& event) {
  // The toolkit gets the event first; what it has cleared is no longer an evCommand and stops at
  // the next line.
  TProgram::handleEvent(event);
  if (event.what != evCommand) return;
  // The picture is taken before the command changes the screen, so the second page shows what was
  // there before the last command. cmVideoPage2 itself is left out, or it would overwrite the
  // picture it is about to show.
  if (event.message.command != cmVideoPage2) rememberScreen();
  if (dispatchCommand(event)) clearEvent(event);
}

bool TMainApp::dispatchCommand(TEvent& event) {
  const Command command = event.message.command;
  // An installed handler has the final word: when it returns false, the event stays uncleared and
  // neither the shell nor the cases below are tried.
  if (auto found = handlers_.find(command); found != handlers_.end()) return found->second(event);
  if (shell_.handleCommand(command)) return true;
  switch (command) {
    case cmTile: desktop()->tile(desktop()->getExtent()); return true;
    case cmCascade: desktop()->cascade(desktop()->getExtent()); return true;
    case cmRedraw: redrawAll(); return true;
    case cmHelp:
    case cmPrevHelp: helpViewer(*this, command, 0, state_.helpFileName); return true;
    case cmFaq: helpViewer(*this, cmHelp, kFaqTopic, state_.helpFileName); return true;
    case cmLicenseText: helpViewer(*this, cmHelp, kLicenseTopic, state_.helpFileName); return true;
    case cmChangeDir: changeDirDialog(*this); return true;
    default: break;
  }
  // Reached when no handler is installed for the command, since a handler returns before this
  // point.
  for (Command pending : kSystemCommands) {
    if (pending == command) {
      messageBox(notAvailableMessage(command, state_.language), mfInformation, mfOKButton);
      return true;
    }
  }
  return false;
}

void TMainApp::idle() {
  TProgram::idle();
  TWindow* current = desktop() ? desktop()->currentWindow() : nullptr;
  // Checked at every idle call, so the graph commands follow a change of the current window or of
  // the run state without being told.
  graphCommands_.update(*this, dynamic_cast<TGraphWindow*>(current) != nullptr, state_.runActive);
  if (indicator_) indicator_->show(idleIndicatorText(memory_.freeBytes(), clock()));
  if (idleTask_) idleTask_();
}

std::unique_ptr<TDesktop> TMainApp::initDesktop(const TRect& bounds) {
  std::unique_ptr<TDesktop> desk = TProgram::initDesktop(bounds);
  desk->background.foreground = 12;
  desk->background.background = 8;
  desk->background.pattern = {0, 247, 247, 247, 0, 127, 127, 127};
  return desk;
}

std::unique_ptr<TMenuBar> TMainApp::initMenuBar(const TRect& bounds) {
  return std::make_unique<TMenuBar>(bounds, buildMenuBar(state_.language));
}

std::unique_ptr<TStatusLine> TMainApp::initStatusLine(const TRect& bounds) {
  return std::make_unique<TStatusLine>(bounds, buildStatusLine(state_.language));
}

unsigned char TMainApp::hotKeyLetter(unsigned char c) const { return HotKeyLetter(c); }

void TMainApp::translateKey(TEvent& event) {
  const std::uint16_t code = shell_.transcode(event.keyDown.keyCode);
  if (code == event.keyDown.keyCode) return;
  event.keyDown.keyCode = code;
  // charCode repeats the low byte of keyCode, so both have to change together.
  event.keyDown.charCode = static_cast<std::uint8_t>(code & 0xFF);
}

int TMainApp::openScreenModeIndex() const {
  // The cast is needed because this query is const and backend() is not; it just reads the index.
  return const_cast<TMainApp*>(this)->backend().screenModeIndex();
}

bool TMainApp::openScreenMode(int index) {
  Backend& screen = backend();
  // Position and size must be read before the switch, because the pointer is later scaled from the
  // old dimensions to the new ones.
  const Point mouse = screen.mousePosition();
  const int oldWidth = screen.screen().width();
  const int oldHeight = screen.screen().height();
  const bool pointerShown = screen.mouseVisible();
  screen.showMouse(false);
  const bool opened = screen.setScreenMode(index);
  // Done even when the mode did not open, so the views match whatever screen the backend has now.
  // It comes before insertIndicator, which places itself by the new width.
  screenResized();
  insertIndicator();
  // The indicator shows its text in the new mode at once, not only when
  // the text next changes.
  if (indicator_) indicator_->show(idleIndicatorText(memory_.freeBytes(), clock()));
  const PixelPoint scaled = scaleMousePosition({mouse.x, mouse.y}, oldWidth, oldHeight,
                                               screen.screen().width(), screen.screen().height());
  screen.setMousePosition(scaled.x, scaled.y);
  screen.showMouse(pointerShown);
  return opened;
}

void TMainApp::setCommandEnabled(Command command, bool enabled) {
  if (enabled) {
    enableCommand(command);
  } else {
    disableCommand(command);
  }
}

void TMainApp::rebuildTexts() {
  rebuildMenuAndStatus();
  insertIndicator();
  // Open windows keep their own texts, so they are told of the change before everything is
  // redrawn.
  if (desktop()) message(desktop(), evBroadcast, cmLanguageChanged, nullptr);
  redrawAll();
}

void TMainApp::rememberScreen() {
  // Pending drawing has to reach the screen first, or the copy would miss it.
  flushScreen();
  previousScreen_ = backend().screen();
}

void TMainApp::showSecondPage() {
  // Before any command has been remembered, the current screen is shown instead. The copy is moved
  // into the view, so previousScreen_ stays intact for the next time.
  Canvas picture = previousScreen_ ? *previousScreen_ : backend().screen();
  TPictureView* view = insert(std::make_unique<TPictureView>(getExtent(), std::move(picture)));
  view->drawView();
  execView(view);
  // The view belongs to the program after insertion and must be removed once its modal loop ends;
  // the redraw then restores what it covered.
  destroy(view);
  redrawAll();
}

}  // namespace velmo
