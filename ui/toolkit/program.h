#pragma once
// The application base: it owns the desktop, the menu bar and the status
// line, the enabled command set, the queue of posted events, the clipboard
// and the history lists, and runs the event loop on a Backend. Nothing of
// this lives in statics, so two programs (two tests) never share state.
//
// A derived application builds its views by calling buildViews() at the
// end of its constructor; the init… operations below make them.

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/core/text_pair.h"
#include "ui/toolkit/command_set.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/group.h"

namespace velmo {

class Backend;
struct Event;
class TDesktop;
class TMenuBar;
class TStatusLine;
class TWindow;

inline constexpr int kMenuBarHeight = 16;
inline constexpr int kStatusLineHeight = 16;

class TProgram : public TGroup {
 public:
  // `language` is the application's own setting; the program reads it each
  // time a text is shown.
  TProgram(Backend& backend, const Language& language);
  ~TProgram() override;

  // --- construction --------------------------------------------------------
  // Makes desktop, menu bar and status line with the init… operations.
  void buildViews();
  virtual std::unique_ptr<TDesktop> initDesktop(const TRect& bounds);
  virtual std::unique_ptr<TMenuBar> initMenuBar(const TRect& bounds);       // none by default
  virtual std::unique_ptr<TStatusLine> initStatusLine(const TRect& bounds); // none by default
  // Builds menu bar and status line again (after a language change).
  void rebuildMenuAndStatus();
  // The desktop's bounds: the screen without the menu bar and status line.
  TRect desktopBounds() const;
  // Fits the views to a new screen size (after a screen-mode change).
  void screenResized();

  Backend& backend() { return backend_; }
  int screenColours() const;
  Language language() const { return language_; }
  TDesktop* desktop() const { return desktop_; }
  TMenuBar* menuBar() const { return menuBar_; }
  TStatusLine* statusLine() const { return statusLine_; }

  // --- commands ------------------------------------------------------------
  const TCommandSet& commands() const { return commands_; }
  void setCommands(const TCommandSet& commands);
  void enableCommand(int command);
  void disableCommand(int command);
  void enableCommands(const TCommandSet& commands);
  void disableCommands(const TCommandSet& commands);

  // --- events --------------------------------------------------------------
  void putEvent(const TEvent& event);
  bool hasPendingEvents() const { return !pending_.empty(); }
  void getEvent(TEvent& event) override;
  void handleEvent(TEvent& event) override;
  // Called whenever no event is waiting. The toolkit updates the status
  // line and announces a changed command set (once per change).
  virtual void idle();
  // Runs the event loop until cmQuit ends it and every view agrees.
  int run();
  // For long work inside a command (a model run): paints the screen, then
  // takes one event that is already waiting, without idling or waiting,
  // and hands it to the running modal view. Returns the event as it was
  // taken (after key bindings turned keys into commands), evNothing when
  // none was waiting.
  TEvent handleNextEvent();
  // For long work that watches only the keyboard (printing): takes the
  // input that is waiting, handling none of it; true when a key was pressed
  // (that key is used up). Mouse input is dropped; the end of the input and
  // events posted by the program stay queued for the event loop.
  bool takeWaitingKey();
  // With this set, the end of the backend's input (a Quit event that is no
  // close request) ends every modal loop (dialogs as Cancel) and then the
  // program, so that a script that runs out never hangs. Without it, and
  // for a close request, Quit is just cmQuit.
  void setEndWhenInputEnds(bool on) { endWhenInputEnds_ = on; }
  bool inputEnded() const { return inputEnded_; }

  // The Latin letter that menu and dialog hot letters are compared by; the
  // default folds case. An application with a Cyrillic keyboard maps each
  // Cyrillic letter to the Latin letter of the same key.
  virtual unsigned char hotKeyLetter(unsigned char c) const;
  // Applied to every key from the backend before it is dispatched.
  virtual void translateKey(TEvent&) {}

  // --- windows and modal views ---------------------------------------------
  // Inserts a window into the desktop (it becomes the current window).
  TWindow* insertWindow(std::unique_ptr<TWindow> window);
  // Runs a dialog modally in the desktop and hands it back afterwards (so
  // that its controls can be read). Returns the command that ended it.
  int execDialog(std::unique_ptr<TWindow>& dialog);
  TView* modalView() const { return modal_.empty() ? nullptr : modal_.back(); }
  void pushModal(TView* view) { modal_.push_back(view); }
  void popModal(TView* view);
  // A view that is going away is dropped from the program's references.
  void forgetView(TView* view);
  // Keeps a removed view alive until the program's own loop fetches its
  // next event, for views that close themselves inside their own handler
  // (or are closed while a loop over their group still holds them).
  void dispose(std::unique_ptr<TView> view);

  // --- screen --------------------------------------------------------------
  void markScreenDirty() { screenDirty_ = true; }
  bool screenDirty() const { return screenDirty_; }
  // Composes the screen (desktop with the windows in z-order, then the bars
  // and menus) when anything changed, and presents it.
  void flushScreen();
  // Everything is painted again at the next update.
  void redrawAll();

  // --- shared services ----------------------------------------------------
  std::string& clipboard() { return clipboard_; }
  // History lists of input lines, by id; most recent first.
  std::vector<std::string>& history(int id) { return histories_[id]; }
  // The help topics shown, last one last.
  std::vector<int>& helpHistory() { return helpHistory_; }
  std::uint32_t clock();

 protected:
  void drawBackground(Canvas& canvas) override;

 private:
  bool convert(const Event& raw, TEvent& event);
  bool takeWaitingEvent(TEvent& event);
  void filterEvent(TEvent& event);

  Backend& backend_;
  const Language& language_;
  TCommandSet commands_;
  bool commandSetChanged_ = false;
  std::deque<TEvent> pending_;
  std::vector<TView*> modal_;
  bool screenDirty_ = true;
  bool endWhenInputEnds_ = false;
  bool inputEnded_ = false;
  TDesktop* desktop_ = nullptr;
  TMenuBar* menuBar_ = nullptr;
  TStatusLine* statusLine_ = nullptr;
  std::vector<std::unique_ptr<TView>> disposed_;
  std::string clipboard_;
  std::map<int, std::vector<std::string>> histories_;
  std::vector<int> helpHistory_;
};

}  // namespace velmo
