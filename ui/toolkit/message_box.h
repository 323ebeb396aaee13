#pragma once
// The message box: 40 character columns by 13 text rows, centred on the
// desktop. The low byte of the options is the kind, which chooses the
// title; the button flags choose the buttons, whose answers are cmYes,
// cmNo, cmOK and cmCancel. A wait box (kind 6) has no buttons, does not
// wait and is closed by its caller.

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/text_pair.h"

namespace velmo {

class TProgram;
class TWindow;

inline constexpr std::uint16_t mfWarning = 0;
inline constexpr std::uint16_t mfError = 1;
inline constexpr std::uint16_t mfInformation = 2;
inline constexpr std::uint16_t mfConfirmation = 3;
inline constexpr std::uint16_t mfAttention = 4;
inline constexpr std::uint16_t mfOrder = 5;
inline constexpr std::uint16_t mfWait = 6;

inline constexpr std::uint16_t mfYesButton = 0x100;
inline constexpr std::uint16_t mfNoButton = 0x200;
inline constexpr std::uint16_t mfOKButton = 0x400;
inline constexpr std::uint16_t mfCancelButton = 0x800;
inline constexpr std::uint16_t mfYesNoCancel = mfYesButton | mfNoButton | mfCancelButton;
inline constexpr std::uint16_t mfOKCancel = mfOKButton | mfCancelButton;

inline constexpr int kMessageBoxColumns = 40;
inline constexpr int kMessageBoxRows = 13;

// The title of a kind (0..6) in both languages; other kinds have none.
TextPair messageBoxTitle(int kind);

// Shows the message (code page 866, with `~`, code 3 and code 13 markup)
// and returns the answer; cmCancel when the box is closed otherwise. A box
// without any button flag gets OK. A wait box returns 0 at once and stays
// open: close it with closeWaitBox.
int messageBox(TProgram& program, std::string_view text, std::uint16_t options);

// Opens a wait box and returns it; it stays until closeWaitBox.
TWindow* openWaitBox(TProgram& program, std::string_view text);
void closeWaitBox(TProgram& program, TWindow* box);

}  // namespace velmo
