#pragma once
// What the application's command handling needs of the screen: message
// boxes, the radio-button dialogs, the screen mode, command enabling and the
// rebuilt texts. TMainApp provides it with the toolkit; tests replace it.

#include <optional>
#include <string>

#include "app/commands.h"
#include "app/option_dialogs.h"
#include "ui/toolkit/message_box.h"

namespace velmo {

class ShellUi {
 public:
  virtual ~ShellUi() = default;

  // Shows a message box (text in code page 866) of a kind (mfWarning …) with
  // buttons (mfOKButton …) and returns the command of the button that closed it.
  virtual int messageBox(const std::string& text, int kind, int buttons) = 0;
  // The radio-button dialog with `selected` preselected; the chosen index
  // on OK, nothing when cancelled.
  virtual std::optional<int> radioDialog(const RadioDialogSpec& spec, int selected) = 0;

  // The mode the screen is in now, as the graphics driver reports it.
  virtual int openScreenModeIndex() const = 0;
  // Opens a screen mode (the screen, its buffers, the mouse position and the
  // application's bounds follow); false when it cannot be opened.
  virtual bool openScreenMode(int index) = 0;

  virtual void setCommandEnabled(Command command, bool enabled) = 0;
  // Menu bar and status line built again in the current language and
  // cmLanguageChanged broadcast to the desktop, with one redraw.
  virtual void rebuildTexts() = 0;

  // The title dialog, also the About box.
  virtual void showAbout() = 0;
  // The second video page: the previous screen picture until a key is pressed.
  virtual void showSecondPage() = 0;
};

}  // namespace velmo
