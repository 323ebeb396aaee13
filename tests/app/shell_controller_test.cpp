// The option and setup commands and the transcoder in the key path, with a
// screen that records what it was asked to do.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <map>

#include "app/shell_controller.h"
#include "model/core/cp866.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// Drives a ShellController with menu commands and raw keyboard bytes, then checks what it did to
// the shared AppState and to a recording screen. The controller is built on the fixture's own
// state and screen, so a test may change either directly between commands and the next command
// works with the new values. Dialog answers are queued before the command that asks for them. The
// tests of setup files also move the process into a temporary directory, because the configuration
// file is written and read there.
class FakeUi : public ShellUi {
 public:
  // Texts arrive in CP866 and are kept as UTF-8, so that expectations can be written as ordinary
  // source literals. A box with anything but a lone OK button fails the test at once.
  int messageBox(const std::string& text, int kind, int buttons) override {
    messages.push_back(cp866ToUtf8(text));
    kinds.push_back(kind);
    EXPECT_EQ(buttons, mfOKButton);
    return cmOK;
  }
  // The dialog is logged before the queue is looked at, so one that nobody prepared an answer for
  // still shows up in the lists and then counts as cancelled.
  std::optional<int> radioDialog(const RadioDialogSpec& spec, int selected) override {
    dialogs.push_back(spec.title.english);
    preselected.push_back(selected);
    EXPECT_LT(selected, static_cast<int>(spec.items.size()));
    if (answers.empty()) return std::nullopt;
    std::optional<int> answer = answers.front();
    answers.pop_front();
    return answer;
  }
  int openScreenModeIndex() const override { return openMode; }
  // The attempt is recorded even when it is refused, and a refusal leaves openMode alone. With
  // refusedMode at -1 no valid index is refused.
  bool openScreenMode(int index) override {
    opened.push_back(index);
    if (index == refusedMode) return false;
    openMode = index;
    return true;
  }
  // Only the last value for a command is kept. A command missing from the map was not touched,
  // which is what the checks for an empty map rely on.
  void setCommandEnabled(Command command, bool enabled) override { enabledState[command] = enabled; }
  void rebuildTexts() override { ++rebuilds; }
  void showAbout() override { ++abouts; }
  void showSecondPage() override { ++secondPages; }

  std::deque<std::optional<int>> answers;  // one per dialog; nothing = Cancel
  int openMode = 1;
  int refusedMode = -1;
  std::vector<int> opened;
  std::vector<std::string> dialogs;
  std::vector<int> preselected;
  std::vector<std::string> messages;
  std::vector<int> kinds;
  std::map<Command, bool> enabledState;
  int rebuilds = 0;
  int abouts = 0;
  int secondPages = 0;
};

class ShellControllerTest : public ::testing::Test {
 protected:
  // The answer has to be queued first, since the dialog asks for it while handleCommand is still
  // running. An answer that no dialog takes stays queued and would go to the next one.
  void choose(Command command, std::optional<int> answer) {
    ui_.answers.push_back(answer);
    ASSERT_TRUE(shell_.handleCommand(command));
  }

  AppState state_;
  FakeUi ui_;
  // Must stay below state_ and ui_: members are built in order of declaration, and the controller
  // is constructed from both.
  ShellController shell_{state_, ui_};
};

TEST_F(ShellControllerTest, ScreenModeDialog) {
  choose(cmScreenMode, 1);
  EXPECT_EQ(ui_.preselected, std::vector<int>{1});
  EXPECT_TRUE(ui_.opened.empty()) << "the current mode changes nothing";
  EXPECT_TRUE(ui_.enabledState.empty());

  choose(cmScreenMode, 0);
  EXPECT_EQ(state_.screenModeIndex, 0);
  EXPECT_EQ(state_.secondPageAvailable, 0);
  EXPECT_FALSE(ui_.enabledState.at(cmVideoPage2));

  // The preselected 0 shows that the dialog starts from the mode chosen just before, not from the
  // default.
  choose(cmScreenMode, 1);
  EXPECT_EQ(ui_.preselected.back(), 0);
  EXPECT_EQ(state_.secondPageAvailable, 1);
  EXPECT_TRUE(ui_.enabledState.at(cmVideoPage2));

  // A 256-colour mode leaves the item as it is.
  ui_.enabledState.clear();
  choose(cmScreenMode, 4);
  EXPECT_EQ(ui_.openMode, 4);
  EXPECT_TRUE(ui_.enabledState.empty());

  choose(cmScreenMode, std::nullopt);
  EXPECT_EQ(ui_.preselected.back(), 4);
  // Five dialogs but three openings: choosing the mode already open and cancelling both leave the
  // screen alone.
  EXPECT_EQ(ui_.opened, (std::vector<int>{0, 1, 4}));
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(ShellControllerTest, ModeThatCannotBeOpenedFallsBack) {
  ui_.refusedMode = 5;
  choose(cmScreenMode, 5);
  // The refused mode 5 is tried first, then the previous mode 1 is opened again, and the state
  // ends at 1.
  EXPECT_EQ(ui_.opened, (std::vector<int>{5, 1}));
  EXPECT_EQ(state_.screenModeIndex, 1);
  // The literal is split because E is a hexadecimal digit: "\x03E" would be read as one longer
  // escape.
  EXPECT_EQ(ui_.messages, std::vector<std::string>{"\x03" "Error setting mode ~SVGA 1024x768x256"});
  EXPECT_EQ(ui_.kinds, std::vector<int>{mfError});
  EXPECT_TRUE(ui_.enabledState.empty());
}

TEST_F(ShellControllerTest, LanguageDialog) {
  // Cancel must not rebuild the texts. The preselected 1 is Russian, the language a new state
  // starts with.
  choose(cmLanguage, std::nullopt);
  EXPECT_EQ(ui_.rebuilds, 0);
  EXPECT_EQ(ui_.preselected, std::vector<int>{1});

  choose(cmLanguage, 0);
  EXPECT_EQ(state_.language, Language::English);
  EXPECT_FALSE(state_.cyrillicInput);
  EXPECT_EQ(ui_.rebuilds, 1);

  choose(cmLanguage, 1);
  EXPECT_EQ(state_.language, Language::Russian);
  EXPECT_TRUE(state_.cyrillicInput);
  EXPECT_EQ(ui_.rebuilds, 2);
  EXPECT_EQ(ui_.dialogs, (std::vector<std::string>{"Language", "Language", "Language"}));
}

TEST_F(ShellControllerTest, TranscoderTypesCyrillicAfterRussianIsChosen) {
  const std::uint16_t q = 0x1000 | 'q';
  // Only the low byte, the character, changes; the scan code 0x10 in the high byte stays. The yot
  // is 0xA9 in CP866, so 0x1071 becomes 0x10A9. Without the cast to unsigned char a signed char
  // would extend its sign and overwrite the scan code.
  const std::uint16_t yot = 0x1000 | static_cast<unsigned char>(utf8ToCp866("й")[0]);
  choose(cmKbdTranscoder, 1);
  EXPECT_EQ(state_.transcoderMode, TranscoderMode::Internal);
  EXPECT_EQ(shell_.transcode(q), q) << "still Latin until Russian is chosen";
  choose(cmLanguage, 1);
  EXPECT_EQ(shell_.transcode(q), yot);

  // Left Shift pressed and released with no other key between switches to Latin; the break bit
  // marks the release.
  shell_.keyboardPortByte(kScanLeftShift);
  shell_.keyboardPortByte(kScanLeftShift | kBreakBit);
  EXPECT_EQ(shell_.transcode(q), q);

  // Right Shift held while typing "a" does not switch.
  for (std::uint8_t b : {kScanRightShift, std::uint8_t{0x1E}, std::uint8_t{0x9E},
                         std::uint8_t(kScanRightShift | kBreakBit)}) {
    // The bytes are Shift down, key 0x1E down, the same key up (0x1E with the break bit is 0x9E),
    // Shift up. The key in between makes this ordinary typing, so the input stays Latin.
    shell_.keyboardPortByte(b);
  }
  EXPECT_EQ(shell_.transcode(q), q);

  shell_.keyboardPortByte(kScanRightShift);
  shell_.keyboardPortByte(kScanRightShift | kBreakBit);
  EXPECT_EQ(shell_.transcode(q), yot);

  choose(cmKbdTranscoder, 0);
  EXPECT_EQ(shell_.transcode(q), q);
  // The same tap that switched to Latin above now has to leave the flag set.
  shell_.keyboardPortByte(kScanLeftShift);
  shell_.keyboardPortByte(kScanLeftShift | kBreakBit);
  EXPECT_TRUE(state_.cyrillicInput) << "the External transcoder watches no keys";
}

TEST_F(ShellControllerTest, HookInstallation) {
  // Installing the hook sets the input flag afresh: it comes out true only in the middle case,
  // with the Internal transcoder and Russian together.
  shell_.installKeyboardHook();
  EXPECT_FALSE(state_.cyrillicInput);
  state_.transcoderMode = TranscoderMode::Internal;
  shell_.installKeyboardHook();
  EXPECT_TRUE(state_.cyrillicInput);
  state_.language = Language::English;
  shell_.installKeyboardHook();
  EXPECT_FALSE(state_.cyrillicInput);
}

// Save and Load use the current directory, which start-up made the working one.
class SetupFilesTest : public ShellControllerTest {
 protected:
  void SetUp() override {
    // The current directory belongs to the whole process, so it is remembered here and restored in
    // TearDown, which runs before the temporary directories are destroyed.
    saved_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_.path());
    state_.workDir = dir_.path().string() + "/";
    state_.homeDir = home_.path().string() + "/";
  }
  void TearDown() override { std::filesystem::current_path(saved_); }

  test::TempDir dir_;
  test::TempDir home_;
  std::filesystem::path saved_;
};

TEST_F(SetupFilesTest, SaveThenLoadInAnotherLanguage) {
  choose(cmLanguage, 0);
  state_.printer = {1, 2, 1};
  state_.transcoderMode = TranscoderMode::Internal;
  ASSERT_TRUE(shell_.handleCommand(cmSaveSetup));
  EXPECT_TRUE(ui_.messages.empty());
  EXPECT_EQ(test::readFileBytes(dir_ / kConfigFileName).size(), kConfigFileSize);

  // Every setting is moved away from its saved value, so that a load that restored nothing could
  // not pass.
  choose(cmLanguage, 1);
  state_.printer = {};
  state_.transcoderMode = TranscoderMode::External;
  // The two language choices have already rebuilt the texts, so the load is measured against this
  // count.
  const int rebuildsBefore = ui_.rebuilds;
  ASSERT_TRUE(shell_.handleCommand(cmLoadSetup));
  EXPECT_EQ(state_.language, Language::English);
  EXPECT_EQ(ui_.rebuilds, rebuildsBefore + 1);
  EXPECT_EQ(state_.printer, (PrinterSettings{1, 2, 1}));
  EXPECT_EQ(state_.transcoderMode, TranscoderMode::Internal);
  EXPECT_TRUE(ui_.opened.empty()) << "same screen mode, no switch";
  EXPECT_TRUE(ui_.messages.empty());
}

TEST_F(SetupFilesTest, LoadSwitchesTheScreenModeAsTheDialogDoes) {
  state_.screenModeIndex = 0;
  ASSERT_TRUE(shell_.handleCommand(cmSaveSetup));
  state_.screenModeIndex = 1;
  ASSERT_TRUE(shell_.handleCommand(cmLoadSetup));
  EXPECT_EQ(ui_.opened, std::vector<int>{0});
  EXPECT_EQ(state_.screenModeIndex, 0);
  EXPECT_FALSE(ui_.enabledState.at(cmVideoPage2));
  EXPECT_EQ(ui_.rebuilds, 0);
}

TEST_F(SetupFilesTest, LoadReportsMissingAndInvalidFilesAndChangesNothing) {
  state_.printer = {2, 4, 1};
  const AppState before = state_;
  ASSERT_TRUE(shell_.handleCommand(cmLoadSetup));
  std::filesystem::copy_file(test::fixturePath("app/config/version2096.cfg"), dir_ / kConfigFileName);
  ASSERT_TRUE(shell_.handleCommand(cmLoadSetup));
  // A valid header but one byte short.
  {
    // Opening truncates the fixture copied above, and the block closes the file before it is
    // loaded. The length is given explicitly because the data contains zero bytes.
    std::ofstream out(dir_ / kConfigFileName, std::ios::binary);
    out.write("\x84\x06\x31\x08\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00\x00", 16);
  }
  ASSERT_TRUE(shell_.handleCommand(cmLoadSetup));
  EXPECT_EQ(ui_.messages, (std::vector<std::string>{
                              "\x03" "Файл конфигурации VELMO.CFG не найден",
                              "\x03" "Недопустимый формат файла конфигурации",
                              "\x03" "Недопустимый формат файла конфигурации"}));
  EXPECT_EQ(ui_.kinds, (std::vector<int>{mfError, mfError, mfError}));
  EXPECT_EQ(state_.printer, before.printer);
  EXPECT_EQ(state_.language, before.language);
  EXPECT_EQ(state_.screenModeIndex, before.screenModeIndex);
  EXPECT_TRUE(ui_.opened.empty());
  EXPECT_EQ(ui_.rebuilds, 0);
}

TEST_F(SetupFilesTest, FailedSaveIsReported) {
  // A directory under the file's name makes it impossible to open that name for writing.
  std::filesystem::create_directory(dir_ / kConfigFileName);
  ASSERT_TRUE(shell_.handleCommand(cmSaveSetup));
  ASSERT_EQ(ui_.messages.size(), 1u);
  EXPECT_EQ(ui_.messages[0], "\x03Не удалось записать файл конфигурации VELMO.CFG");
}

TEST_F(ShellControllerTest, OtherCommandsAreNotTheShells) {
  EXPECT_TRUE(shell_.handleCommand(cmAbout));
  EXPECT_TRUE(shell_.handleCommand(cmVideoPage2));
  EXPECT_EQ(ui_.abouts, 1);
  EXPECT_EQ(ui_.secondPages, 1);
  // False tells the caller that the command is not handled here.
  EXPECT_FALSE(shell_.handleCommand(cmRun));
  EXPECT_FALSE(shell_.handleCommand(cmQuit));
}

}  // namespace
}  // namespace velmo
