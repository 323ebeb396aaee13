/*
 * Carries out the shell's setup commands: screen mode, language, keyboard transcoder, and saving
 * and loading the configuration. handleCommand picks the dialog or action, the answers are written
 * into the shared state_, and ui_ does what is visible. The keyboard methods at the end read the
 * same state, so a changed language or transcoder mode affects the next key without further
 * notice.
 */
#include "app/shell_controller.h"

#include <filesystem>

#include "app/config_messages.h"
#include "app/screen_modes.h"

namespace velmo {

bool ShellController::handleCommand(Command command) {
  switch (command) {
    case cmScreenMode: screenModeDialog(); return true;
    case cmLanguage: languageDialog(); return true;
    case cmKbdTranscoder: transcoderDialog(); return true;
    case cmSaveSetup: saveSetup(); return true;
    case cmLoadSetup: loadSetup(); return true;
    case cmAbout: ui_.showAbout(); return true;
    case cmVideoPage2: ui_.showSecondPage(); return true;
    // False tells the caller that the command was not handled here.
    default: return false;
  }
}

bool ShellController::setScreenMode(int index) {
  std::optional<ModeSwitch> result = velmo::switchScreenMode(
      state_.screenModeIndex, index, [this](int i) { return ui_.openScreenMode(i); });
  // False has two meanings for callers: the mode was already open, or it could not be opened. The
  // state is untouched only in the first case.
  if (!result) return false;
  // After a failure openedIndex is the former mode, so the state describes the reopened screen and
  // not the wish.
  state_.screenModeIndex = static_cast<std::int16_t>(result->openedIndex);
  state_.secondPageAvailable = kScreenModes[result->openedIndex].secondPage ? 1 : 0;
  if (result->failed) ui_.messageBox(screenModeErrorMessage(index), mfError, mfOKButton);
  return !result->failed;
}

void ShellController::updateVideoPage2() {
  const GraphicsDriver driver = kScreenModes[state_.screenModeIndex].driver;
  // Without a value the command keeps its present state, as with the 256-colour driver.
  if (std::optional<bool> enabled = videoPage2Enabled(driver, state_.secondPageAvailable != 0)) {
    ui_.setCommandEnabled(cmVideoPage2, *enabled);
  }
}

void ShellController::switchScreenMode(int index) {
  if (setScreenMode(index)) updateVideoPage2();
}

void ShellController::screenModeDialog() {
  // The preselection starts from the mode the screen is really in, not from state_. Row 6, for
  // example, holds Vga16 with kVgaLow, which maps back to 6.
  const ScreenModeRow& open = kScreenModes[ui_.openScreenModeIndex()];
  std::optional<int> chosen =
      ui_.radioDialog(screenModeDialogSpec(), screenModeIndexFor(open.driver, open.driverMode));
  if (chosen) switchScreenMode(*chosen);
}

void ShellController::languageDialog() {
  std::optional<int> chosen =
      ui_.radioDialog(languageDialogSpec(), static_cast<int>(state_.language));
  if (!chosen) return;
  // Answer 0 is English and any other Russian. The preset above is the enum's own value, so the
  // enum and the dialog's items must keep the same order.
  state_.language = *chosen == 0 ? Language::English : Language::Russian;
  state_.cyrillicInput = state_.language == Language::Russian;
  // Comes last, so that the texts are built with the new language already in state_.
  ui_.rebuildTexts();
}

void ShellController::transcoderDialog() {
  std::optional<int> chosen =
      ui_.radioDialog(transcoderDialogSpec(), static_cast<int>(state_.transcoderMode));
  if (chosen) state_.transcoderMode = *chosen == 0 ? TranscoderMode::External : TranscoderMode::Internal;
}

void ShellController::saveSetup() {
  // The bare name: the current directory, which is the working directory
  // when the program was given one.
  if (!writeConfigFile(kConfigFileName, configFromState(state_))) {
    ui_.messageBox(configWriteFailedMessage().pick(state_.language), mfError, mfOKButton);
  }
}

void ShellController::loadSetup() {
  // The state changes only on Ok; a file that is not found or has a bad format just brings up its
  // message.
  ConfigReadResult result = readConfigFile(state_.workDir, state_.homeDir);
  switch (result.status) {
    case ConfigStatus::NotFound: ui_.messageBox(configNotFoundMessage(), mfError, mfOKButton); return;
    case ConfigStatus::InvalidFormat: ui_.messageBox(configInvalidMessage(), mfError, mfOKButton); return;
    case ConfigStatus::Ok: loadSetupInto(state_, result.record, *this); return;
  }
}

void ShellController::keyboardPortByte(std::uint8_t byte) {
  // In External mode the bytes are dropped, so shiftTap_ sees none of the keys pressed meanwhile.
  if (state_.transcoderMode == TranscoderMode::Internal) shiftTap_.feed(byte, state_.cyrillicInput);
}

void ShellController::installKeyboardHook() {
  // Cyrillic input starts on only when both conditions hold: Internal with English gives false,
  // and so does External with Russian.
  state_.cyrillicInput =
      state_.transcoderMode == TranscoderMode::Internal && state_.language == Language::Russian;
}

std::uint16_t ShellController::transcode(std::uint16_t keyCode) const {
  return TranscodeKey(keyCode, state_.transcoderMode, state_.cyrillicInput);
}

}  // namespace velmo
