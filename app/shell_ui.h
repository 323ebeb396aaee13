#pragma once
// What the application's command handling needs of the screen: message
// boxes, the radio-button dialogs, the screen mode, command enabling and the
// rebuilt texts. TMainApp provides it with the toolkit; tests replace it.

#include <optional>
#include <string>

#include "app/commands.h"
#include "app/option_dialogs.h"

namespace velmo {

// Message box kinds and button flags.
inline constexpr int mbWarning = 0;
inline constexpr int mbError = 1;
inline constexpr int mbInformation = 2;
inline constexpr int mbConfirm = 3;
inline constexpr int mfYes = 0x100;
inline constexpr int mfNo = 0x200;
inline constexpr int mfOK = 0x400;
inline constexpr int mfCancel = 0x800;

class ShellUi {
 public:
  virtual ~ShellUi() = default;

  // Shows a message box (text in code page 866) and returns the command of
  // the button that closed it.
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
