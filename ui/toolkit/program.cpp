/*
 * Holds the application together: it lays out the menu bar, desktop and status line, feeds events
 * to the views and repaints the screen. Raw backend events are converted, filtered against the
 * enabled commands and the status line, and then handed to whichever loop asked for them. Modal
 * loops nest, and the depth of modal_ decides when closed views may be destroyed. Changes to
 * commands or to the picture only set flags, which idle() and flushScreen() act on later. The bars
 * must exist before the desktop is sized, because its bounds are taken from theirs.
 */
#include "ui/toolkit/program.h"

#include <algorithm>

#include "model/core/cp866.h"
#include "ui/platform/backend.h"
#include "ui/platform/canvas.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/key_letters.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/window.h"

namespace velmo {

TProgram::TProgram(Backend& backend, const Language& language)
    : TGroup(TRect(0, 0, backend.screen().width(), backend.screen().height())),
      backend_(backend),
      language_(language) {
  state |= sfSelected;
}

TProgram::~TProgram() {
  // These are plain pointers to views handed over to the group with insert(), so they are cleared
  // and not deleted.
  desktop_ = nullptr;
  menuBar_ = nullptr;
  statusLine_ = nullptr;
}

int TProgram::screenColours() const { return backend_.screen().colourCount(); }

TRect TProgram::desktopBounds() const {
  const int top = menuBar_ ? menuBar_->origin.y + menuBar_->size.y : 0;
  const int bottom = statusLine_ ? statusLine_->origin.y : size.y;
  // The max() keeps the height from going negative on a screen too short for both bars.
  return TRect(0, top, size.x, std::max(top, bottom));
}

// Each init function may return nullptr, and the program then runs without that view; the other
// code here tests the pointers for this reason.
void TProgram::buildViews() {
  if (auto bar = initMenuBar(TRect(0, 0, size.x, kMenuBarHeight))) menuBar_ = insert(std::move(bar));
  if (auto line = initStatusLine(TRect(0, size.y - kStatusLineHeight, size.x, size.y)))
    statusLine_ = insert(std::move(line));
  if (auto desk = initDesktop(desktopBounds())) {
    desktop_ = insert(std::move(desk));
    makeLast(desktop_);
    setCurrent(desktop_);
  }
  redrawAll();
}

std::unique_ptr<TDesktop> TProgram::initDesktop(const TRect& bounds) {
  auto desk = std::make_unique<TDesktop>(bounds);
  desk->options |= ofSelectable;
  return desk;
}

std::unique_ptr<TMenuBar> TProgram::initMenuBar(const TRect&) { return nullptr; }
std::unique_ptr<TStatusLine> TProgram::initStatusLine(const TRect&) { return nullptr; }

void TProgram::rebuildMenuAndStatus() {
  if (menuBar_) {
    // The member is cleared before destroy(), so nothing that runs during the destruction can
    // reach the dying view through it.
    auto* old = menuBar_;
    menuBar_ = nullptr;
    destroy(old);
  }
  if (statusLine_) {
    auto* old = statusLine_;
    statusLine_ = nullptr;
    destroy(old);
  }
  if (auto bar = initMenuBar(TRect(0, 0, size.x, kMenuBarHeight))) menuBar_ = insert(std::move(bar));
  if (auto line = initStatusLine(TRect(0, size.y - kStatusLineHeight, size.x, size.y)))
    statusLine_ = insert(std::move(line));
  // Replacing the bars may have moved the focus, so it is put back on the desktop.
  if (desktop_) setCurrent(desktop_);
  redrawAll();
}

void TProgram::screenResized() {
  origin = {0, 0};
  size = {backend_.screen().width(), backend_.screen().height()};
  if (menuBar_) menuBar_->changeBounds(TRect(0, 0, size.x, kMenuBarHeight));
  if (statusLine_) statusLine_->changeBounds(TRect(0, size.y - kStatusLineHeight, size.x, size.y));
  if (desktop_) {
    // The old extent has to be read before changeBounds() overwrites it; fitWindows() needs it to
    // adapt the windows to the new size. The bars are moved first because desktopBounds() reads
    // them.
    const TRect before = desktop_->getExtent();
    desktop_->changeBounds(desktopBounds());
    desktop_->fitWindows(before);
  }
  redrawAll();
}

// --- commands ----------------------------------------------------------------

void TProgram::setCommands(const TCommandSet& commands) {
  // Setting the same commands again raises no flag, so enabling a command that is already enabled
  // causes no broadcast and no redraw.
  if (commands == commands_) return;
  commands_ = commands;
  // The broadcast waits for idle(), so several changes in a row are announced once.
  commandSetChanged_ = true;
}

void TProgram::enableCommand(int command) {
  TCommandSet s = commands_;
  s.enable(command);
  setCommands(s);
}

void TProgram::disableCommand(int command) {
  TCommandSet s = commands_;
  s.disable(command);
  setCommands(s);
}

void TProgram::enableCommands(const TCommandSet& commands) {
  TCommandSet s = commands_;
  s.enable(commands);
  setCommands(s);
}

void TProgram::disableCommands(const TCommandSet& commands) {
  TCommandSet s = commands_;
  s.disable(commands);
  setCommands(s);
}

// --- events ------------------------------------------------------------------

void TProgram::putEvent(const TEvent& event) { pending_.push_back(event); }

// Returns false when there is nothing to deliver, which includes a key that translateKey() has
// turned into evNothing.
bool TProgram::convert(const Event& raw, TEvent& event) {
  event = TEvent{};
  switch (raw.kind) {
    case EventKind::KeyDown:
      event.what = evKeyDown;
      event.keyDown.keyCode = raw.key.code;
      event.keyDown.charCode = raw.key.charCode;
      event.keyDown.scanCode = raw.key.scanCode;
      event.keyDown.shiftState = raw.key.shiftState;
      translateKey(event);
      return event.what != evNothing;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      event.what = raw.kind == EventKind::MouseDown ? evMouseDown
                   : raw.kind == EventKind::MouseUp ? evMouseUp
                                                    : evMouseMove;
      event.mouse.where = {raw.mouse.x, raw.mouse.y};
      event.mouse.buttons = raw.mouse.buttons;
      event.mouse.doubleClick = raw.mouse.doubleClick;
      return true;
    case EventKind::Quit:
      // A request to close the window is not the end of the input, so it only produces cmQuit; the
      // flag would make every nested loop give up waiting.
      if (endWhenInputEnds_ && !raw.closeRequest) inputEnded_ = true;
      event = TEvent::command(cmQuit);
      return true;
    case EventKind::Nothing:
      break;
  }
  return false;
}

// Queued events go before new input, so a posted command is handled before the next key. Raw
// events that convert to nothing are skipped.
bool TProgram::takeWaitingEvent(TEvent& event) {
  event = TEvent{};
  if (!pending_.empty()) {
    event = pending_.front();
    pending_.pop_front();
    return true;
  }
  Event raw;
  while (backend_.pollEvent(raw))
    if (convert(raw, event)) return true;
  return false;
}

void TProgram::filterEvent(TEvent& event) {
  // A disabled command never reaches a handler.
  if (event.what == evCommand && !commands_.has(event.message.command)) {
    event = TEvent{};
    return;
  }
  // The status line sees every key before the views do, and may change or clear the event in
  // place; the caller goes on with what is left.
  if (statusLine_ && (event.what == evKeyDown ||
                      (event.what == evMouseDown && statusLine_->containsMouse(event)))) {
    statusLine_->handleEvent(event);
  }
}

void TProgram::getEvent(TEvent& event) {
  // Only the outermost loop may let closed views go: a nested one (a
  // question asked inside some handler) may still have them on its stack.
  if (modal_.size() <= 1) disposed_.clear();
  while (!takeWaitingEvent(event)) {
    // Tested after the queue, so events still waiting, such as the final cmQuit, are delivered
    // first. Loops must expect evNothing from here on.
    if (inputEnded_) return;
    idle();
    // idle() may have queued an event; it is taken at once instead of waiting for input.
    if (!pending_.empty()) continue;
    // Painting only when no event is left means that a burst of input costs one repaint.
    flushScreen();
    backend_.waitEvent(5);
  }
  filterEvent(event);
}

// Handles at most one event and never waits or calls idle(), for a caller that drives the program
// step by step.
TEvent TProgram::handleNextEvent() {
  flushScreen();
  TEvent event;
  if (!takeWaitingEvent(event)) return TEvent{};
  filterEvent(event);
  // Handlers clear the event they use, so the caller gets a copy made before that.
  const TEvent taken = event;
  TView* top = modalView();
  if (!top) top = this;
  if (event.what != evNothing) top->handleEvent(event);
  return taken;
}

// Uses up input until it finds a key, dropping mouse events on the way. A quit event is queued
// again so that the main loop still sees it.
bool TProgram::takeWaitingKey() {
  Event raw;
  TEvent event;
  while (backend_.pollEvent(raw)) {
    if (!convert(raw, event)) continue;
    if (event.what == evKeyDown) return true;
    if (raw.kind == EventKind::Quit) {
      pending_.push_back(event);
      return false;
    }
  }
  return false;
}

void TProgram::handleEvent(TEvent& event) {
  if (event.what == evKeyDown && event.keyDown.charCode == 0 && desktop_) {
    // Alt+1 … Alt+9 select the window of that number.
    const auto scan = static_cast<std::uint8_t>(event.keyDown.keyCode >> 8);
    if (scan >= 0x78 && scan <= 0x80) {
      // Scan code 0x78 gives window 1 and 0x80 gives 9; a key code of 0x7A00 asks for window 3. If
      // no window answers, the key goes on to the group as usual.
      if (message(desktop_, evBroadcast, cmSelectWindowNum, nullptr, scan - 0x77)) clearEvent(event);
      if (event.what == evNothing) return;
    }
  }
  TGroup::handleEvent(event);
  // Checked after the group, so a view that clears cmQuit can keep the program running.
  if (event.what == evCommand && event.message.command == cmQuit) {
    endModal(cmQuit);
    clearEvent(event);
  }
}

void TProgram::idle() {
  if (statusLine_) statusLine_->update();
  if (commandSetChanged_) {
    // Cleared before the broadcast, so a handler that changes the commands again sets the flag for
    // another round.
    commandSetChanged_ = false;
    message(this, evBroadcast, cmCommandSetChanged);
  }
}

int TProgram::run() {
  state |= sfModal;
  // Puts the program at the bottom of modal_; getEvent() takes a depth of 1 as the outermost loop.
  pushModal(this);
  const int result = execute();
  popModal(this);
  state &= static_cast<std::uint16_t>(~sfModal);
  flushScreen();
  return result;
}

unsigned char TProgram::hotKeyLetter(unsigned char c) const { return foldUpper(c); }

// --- windows -----------------------------------------------------------------

TWindow* TProgram::insertWindow(std::unique_ptr<TWindow> window) {
  if (!desktop_ || !window) return nullptr;
  return desktop_->insert(std::move(window));
}

// Lends the dialog to its host for the modal run and returns it through the same pointer, so the
// caller can still read its fields after it closes. A null dialog counts as cancelled.
int TProgram::execDialog(std::unique_ptr<TWindow>& dialog) {
  if (!dialog) return cmCancel;
  TGroup* host = desktop_ ? static_cast<TGroup*>(desktop_) : this;
  TView* before = host->current();
  TWindow* raw = host->insert(std::move(dialog));
  const int result = host->execView(raw);
  auto back = host->remove(raw);
  // The focus goes back where it was before the dialog came.
  if (host->holds(before)) host->setCurrent(before);
  dialog.reset(static_cast<TWindow*>(back.release()));
  return result;
}

void TProgram::popModal(TView* view) {
  auto it = std::find(modal_.rbegin(), modal_.rend(), view);
  // Removes the topmost entry for the view. std::next(it).base() turns the reverse iterator into a
  // forward one to the same element: in {A, B, A}, popping A erases the last.
  if (it != modal_.rend()) modal_.erase(std::next(it).base());
}

// Drops the shortcut to a view that is going away, so the null tests elsewhere stay true.
void TProgram::forgetView(TView* view) {
  if (view == desktop_) desktop_ = nullptr;
  if (view == menuBar_) menuBar_ = nullptr;
  if (view == statusLine_) statusLine_ = nullptr;
}

// Parks the view until getEvent() is called with at most one modal view, when no nested handler
// can still be using it.
void TProgram::dispose(std::unique_ptr<TView> view) {
  if (view) disposed_.push_back(std::move(view));
}

// --- screen ------------------------------------------------------------------

void TProgram::flushScreen() {
  // The update comes before the dirty test, so a change in the status line can be painted in this
  // same pass.
  if (statusLine_) statusLine_->update();
  if (!screenDirty_) return;
  // Cleared before drawing, so a mark made while drawing is kept for the next flush.
  screenDirty_ = false;
  Canvas& screen = backend_.screen();
  screen.resetState();
  draw(screen);
  screen.resetState();
  backend_.present();
}

void TProgram::redrawAll() {
  // A named std::function lets the lambda call itself. Every nested group must be marked, or an
  // inner one would be painted from its old buffer.
  std::function<void(TView*)> mark = [&](TView* v) {
    if (auto* g = dynamic_cast<TGroup*>(v)) {
      g->markBufferDirty();
      g->forEach(mark);
    }
  };
  mark(this);
  screenDirty_ = true;
}

void TProgram::drawBackground(Canvas& canvas) {
  canvas.setBackgroundColour(0);
  canvas.clearViewport();
}

std::uint32_t TProgram::clock() { return backend_.clock(); }

}  // namespace velmo
