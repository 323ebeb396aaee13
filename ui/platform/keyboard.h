#pragma once
// Building key events the way a PC keyboard and its BIOS report them: the
// key code for a scan code, character and shift state, the key of an ASCII
// character on the US layout, and the keyboard port bytes of a key press.
// Both backends use these, so scripted and real keys look the same.

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "ui/platform/events.h"

namespace velmo {

// Scan codes of keys without a character of their own.
namespace scan {
inline constexpr std::uint8_t kEsc = 0x01;
inline constexpr std::uint8_t kBackspace = 0x0E;
inline constexpr std::uint8_t kTab = 0x0F;
inline constexpr std::uint8_t kEnter = 0x1C;
inline constexpr std::uint8_t kCtrl = 0x1D;
inline constexpr std::uint8_t kLeftShift = 0x2A;
inline constexpr std::uint8_t kRightShift = 0x36;
inline constexpr std::uint8_t kAlt = 0x38;
inline constexpr std::uint8_t kSpace = 0x39;
inline constexpr std::uint8_t kF1 = 0x3B;   // … F10 = 0x44
inline constexpr std::uint8_t kF11 = 0x57;  // the keyboard's own codes for F11, F12
inline constexpr std::uint8_t kF12 = 0x58;
inline constexpr std::uint8_t kHome = 0x47;
inline constexpr std::uint8_t kUp = 0x48;
inline constexpr std::uint8_t kPgUp = 0x49;
inline constexpr std::uint8_t kLeft = 0x4B;
inline constexpr std::uint8_t kRight = 0x4D;
inline constexpr std::uint8_t kEnd = 0x4F;
inline constexpr std::uint8_t kDown = 0x50;
inline constexpr std::uint8_t kPgDn = 0x51;
inline constexpr std::uint8_t kIns = 0x52;
inline constexpr std::uint8_t kDel = 0x53;
// The grey keys of the numeric keypad.
inline constexpr std::uint8_t kGreyStar = 0x37;
inline constexpr std::uint8_t kGreyMinus = 0x4A;
inline constexpr std::uint8_t kGreyPlus = 0x4E;
}  // namespace scan

// The key event of a key (scan code) pressed with the shift state; charCode
// is the character the layout gives (0 for none). Alt removes the character;
// Ctrl with a letter gives its control character; keys without characters
// get their BIOS codes for the shift state.
KeyEvent makeKeyEvent(std::uint8_t scanCode, std::uint8_t charCode, std::uint8_t shiftState);

// The key of an ASCII character (32..126) on the US layout, and whether
// Shift is needed for it.
struct CharKey {
  std::uint8_t scanCode = 0;
  bool shifted = false;
};
std::optional<CharKey> keyOfAscii(char c);
// The ASCII character of a key on the US layout, plain or shifted; 0 for
// keys without one.
std::uint8_t asciiOfKey(std::uint8_t scanCode, bool shifted);

// A key press as a script names it: the key event (none for a Shift key
// tapped alone) and the keyboard port bytes around it.
struct KeyStroke {
  std::optional<KeyEvent> event;
  std::vector<std::uint8_t> portBytes;  // make codes, then break codes
  std::size_t eventAfter = 0;           // the event comes after this many bytes
};

// Names: F1…F12, Enter, Esc, Tab, Backspace, Space, Ins, Del, Home, End,
// PgUp, PgDn, Up, Down, Left, Right, Grey+, Grey-, Grey* (the keypad's
// plus, minus and asterisk), LeftShift, RightShift, a single
// printable ASCII character; prefixed by any of Shift+, Ctrl+, Alt+
// (case does not matter in names, but does in single characters: "A" is
// Shift with the A key). Nothing for an unknown name.
std::optional<KeyStroke> parseKeyStroke(std::string_view name);

// The stroke that types one code page 866 character: ASCII characters on
// their keys, others as a character without a scan code.
KeyStroke typeCharacter(std::uint8_t charCode);

}  // namespace velmo
