/*
 * Turns keys into dialog commands, and commands into the end of a modal run. Esc takes two passes:
 * the key is queued as cmCancel, which then arrives as a command and ends the dialog.
 */
#include "ui/toolkit/dialog.h"

#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"

namespace velmo {

TDialog::TDialog(const TRect& bounds, std::string title) : TWindow(bounds, std::move(title), wnNoNumber) {
  palette = WindowPalette::Grey;
  flags = wfMove | wfClose;
  helpCtx = hcDialog;
}

void TDialog::handleEvent(TEvent& event) {
  // The window and its controls go first, so a key one of them has consumed is not translated
  // below.
  TWindow::handleEvent(event);
  if (event.what == evKeyDown) {
    switch (event.keyDown.keyCode) {
      case key::kEsc:
        clearEvent(event);
        putEvent(TEvent::command(cmCancel, this));
        break;
      case key::kEnter:
      case key::kCtrlEnter:
        clearEvent(event);
        message(this, evBroadcast, cmDefault, this);
        break;
      default: break;
    }
  } else if (event.what == evCommand) {
    switch (event.message.command) {
      case cmOK:
      case cmCancel:
      case cmYes:
      case cmNo:
        // Outside a modal run the command stays uncleared, so another handler can still act on it.
        if (getState(sfModal)) {
          endModal(event.message.command);
          clearEvent(event);
        }
        break;
      default: break;
    }
  }
}

bool TDialog::valid(int command) {
  if (command == cmCancel) return true;
  return TGroup::valid(command);
}

}  // namespace velmo
