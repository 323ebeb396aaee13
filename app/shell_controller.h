#pragma once
// The option and setup commands of the application and the keyboard
// transcoder's place in the key path, on top of the application state and
// whatever screen ShellUi gives.

#include "app/app_state.h"
#include "app/config_file.h"
#include "app/keyboard_transcoder.h"
#include "app/shell_ui.h"

namespace velmo {

class ShellController : private SetupTarget {
 public:
  ShellController(AppState& state, ShellUi& ui) : state_(state), ui_(ui) {}

  // Runs the command when it is one of the shell's own; false when it
  // belongs to someone else.
  bool handleCommand(Command command);

  // Sets the mode when it differs from the current one; a mode that cannot
  // be opened falls back to the current one with a message. True when the
  // requested mode is open.
  bool setScreenMode(int index);
  // Brings the enabled state of the second-video-page item up to date.
  void updateVideoPage2();

  void screenModeDialog();
  void languageDialog();
  void transcoderDialog();
  void saveSetup();
  void loadSetup();

  // The keyboard hook's work for one byte of the keyboard port.
  void keyboardPortByte(std::uint8_t byte);
  // The hook's installation: Cyrillic input on exactly when the transcoder
  // is Internal and the language Russian.
  void installKeyboardHook();
  // A key as the program sees it after the transcoder.
  std::uint16_t transcode(std::uint16_t keyCode) const;

 private:
  void switchScreenMode(int index) override;
  void rebuildTexts() override { ui_.rebuildTexts(); }

  AppState& state_;
  ShellUi& ui_;
  ShiftTapToggle shiftTap_;
};

}  // namespace velmo
