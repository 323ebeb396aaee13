#pragma once
// Keyboard and mouse events as the backends deliver them to the event loop.
// Key codes follow the PC BIOS convention (scan code in the high byte,
// character in the low byte; 0 for keys without a character), so that a
// code such as Alt+F10 = 0x7100 reads the same everywhere in the program.

#include <cstdint>
#include <iosfwd>

namespace velmo {

// Bits of the shift state, as the BIOS keeps them.
namespace shift {
inline constexpr std::uint8_t kRightShift = 0x01;
inline constexpr std::uint8_t kLeftShift = 0x02;
inline constexpr std::uint8_t kShift = kRightShift | kLeftShift;
inline constexpr std::uint8_t kCtrl = 0x04;
inline constexpr std::uint8_t kAlt = 0x08;
}  // namespace shift

// Mouse buttons, as bits of MouseEvent::buttons.
namespace mouse_button {
inline constexpr std::uint8_t kLeft = 0x01;
inline constexpr std::uint8_t kRight = 0x02;
inline constexpr std::uint8_t kMiddle = 0x04;
}  // namespace mouse_button

// Key codes. Plain keys with a character have code scan << 8 | character;
// keys with Alt have character 0; keys with Ctrl and a letter carry the
// control character (1 for A … 26 for Z).
namespace key {
inline constexpr std::uint16_t kNone = 0x0000;
inline constexpr std::uint16_t kEsc = 0x011B;
inline constexpr std::uint16_t kEnter = 0x1C0D;
inline constexpr std::uint16_t kCtrlEnter = 0x1C0A;
inline constexpr std::uint16_t kTab = 0x0F09;
inline constexpr std::uint16_t kShiftTab = 0x0F00;
inline constexpr std::uint16_t kBackspace = 0x0E08;
inline constexpr std::uint16_t kCtrlBackspace = 0x0E7F;
inline constexpr std::uint16_t kAltBackspace = 0x0E00;
inline constexpr std::uint16_t kSpace = 0x3920;

inline constexpr std::uint16_t kUp = 0x4800;
inline constexpr std::uint16_t kDown = 0x5000;
inline constexpr std::uint16_t kLeft = 0x4B00;
inline constexpr std::uint16_t kRight = 0x4D00;
inline constexpr std::uint16_t kHome = 0x4700;
inline constexpr std::uint16_t kEnd = 0x4F00;
inline constexpr std::uint16_t kPgUp = 0x4900;
inline constexpr std::uint16_t kPgDn = 0x5100;
inline constexpr std::uint16_t kIns = 0x5200;
inline constexpr std::uint16_t kDel = 0x5300;

inline constexpr std::uint16_t kCtrlUp = 0x8D00;
inline constexpr std::uint16_t kCtrlDown = 0x9100;
inline constexpr std::uint16_t kCtrlLeft = 0x7300;
inline constexpr std::uint16_t kCtrlRight = 0x7400;
inline constexpr std::uint16_t kCtrlHome = 0x7700;
inline constexpr std::uint16_t kCtrlEnd = 0x7500;
inline constexpr std::uint16_t kCtrlPgUp = 0x8400;
inline constexpr std::uint16_t kCtrlPgDn = 0x7600;
// Ins and Del with Ctrl or Shift have codes of their own, as clipboard
// commands of text editors expect.
inline constexpr std::uint16_t kCtrlIns = 0x0400;
inline constexpr std::uint16_t kShiftIns = 0x0500;
inline constexpr std::uint16_t kCtrlDel = 0x0600;
inline constexpr std::uint16_t kShiftDel = 0x0700;

inline constexpr std::uint16_t kAltUp = 0x9800;
inline constexpr std::uint16_t kAltDown = 0xA000;
inline constexpr std::uint16_t kAltLeft = 0x9B00;
inline constexpr std::uint16_t kAltRight = 0x9D00;

// F1 … F12 alone and with Shift, Ctrl and Alt: fKey(n), shiftFKey(n), …
inline constexpr std::uint16_t fKey(int n) {
  return static_cast<std::uint16_t>((n <= 10 ? 0x3A + n : 0x85 + (n - 11)) << 8);
}
inline constexpr std::uint16_t shiftFKey(int n) {
  return static_cast<std::uint16_t>((n <= 10 ? 0x53 + n : 0x87 + (n - 11)) << 8);
}
inline constexpr std::uint16_t ctrlFKey(int n) {
  return static_cast<std::uint16_t>((n <= 10 ? 0x5D + n : 0x89 + (n - 11)) << 8);
}
inline constexpr std::uint16_t altFKey(int n) {
  return static_cast<std::uint16_t>((n <= 10 ? 0x67 + n : 0x8B + (n - 11)) << 8);
}
inline constexpr std::uint16_t kF1 = fKey(1);
inline constexpr std::uint16_t kF2 = fKey(2);
inline constexpr std::uint16_t kF3 = fKey(3);
inline constexpr std::uint16_t kF4 = fKey(4);
inline constexpr std::uint16_t kF5 = fKey(5);
inline constexpr std::uint16_t kF6 = fKey(6);
inline constexpr std::uint16_t kF7 = fKey(7);
inline constexpr std::uint16_t kF8 = fKey(8);
inline constexpr std::uint16_t kF9 = fKey(9);
inline constexpr std::uint16_t kF10 = fKey(10);
inline constexpr std::uint16_t kF11 = fKey(11);
inline constexpr std::uint16_t kF12 = fKey(12);
inline constexpr std::uint16_t kAltF10 = altFKey(10);  // 0x7100

// The scan code of a Latin letter's key ('A'…'Z' or 'a'…'z'); 0 otherwise.
constexpr std::uint8_t letterScanCode(char letter) {
  constexpr std::uint8_t kScan[26] = {0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17,
                                      0x24, 0x25, 0x26, 0x32, 0x31, 0x18, 0x19, 0x10, 0x13,
                                      0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C};
  if (letter >= 'a' && letter <= 'z') return kScan[letter - 'a'];
  if (letter >= 'A' && letter <= 'Z') return kScan[letter - 'A'];
  return 0;
}
// Alt with a letter ('A'…'Z'): e.g. altLetter('X') = 0x2D00.
constexpr std::uint16_t altLetter(char letter) {
  return static_cast<std::uint16_t>(letterScanCode(letter) << 8);
}
// Ctrl with a letter: e.g. ctrlLetter('P') = 0x1910.
constexpr std::uint16_t ctrlLetter(char letter) {
  const int upper = (letter >= 'a' && letter <= 'z') ? letter - 32 : letter;
  return static_cast<std::uint16_t>(letterScanCode(letter) << 8 | (upper - 'A' + 1));
}
}  // namespace key

// Raw bytes of the keyboard port for the Shift keys (scan code set 1); the
// break code of a key is its make code with bit 7 set.
namespace port_byte {
inline constexpr std::uint8_t kLeftShiftMake = 42;
inline constexpr std::uint8_t kRightShiftMake = 54;
inline constexpr std::uint8_t kLeftShiftBreak = 170;
inline constexpr std::uint8_t kRightShiftBreak = 182;
inline constexpr std::uint8_t kBreakBit = 0x80;
}  // namespace port_byte

enum class EventKind : std::uint8_t {
  Nothing,
  KeyDown,
  MouseDown,
  MouseUp,
  MouseMove,
  Quit,  // the user closed the window, or a script ended
};

struct KeyEvent {
  std::uint16_t code = 0;      // BIOS key code, see namespace key
  std::uint8_t charCode = 0;   // code page 866 character, 0 for none
  std::uint8_t scanCode = 0;   // PC scan code of the key, 0 when unknown
  std::uint8_t shiftState = 0; // bits of namespace shift
};

struct MouseEvent {
  int x = 0;                   // screen pixels
  int y = 0;
  std::uint8_t buttons = 0;    // buttons held after the event (bits of mouse_button)
  std::uint8_t changed = 0;    // Down and Up: the button that went down or up
  bool doubleClick = false;    // a second press within the double-click time
  std::uint8_t shiftState = 0;
};

struct Event {
  EventKind kind = EventKind::Nothing;
  KeyEvent key;      // valid for KeyDown
  MouseEvent mouse;  // valid for the mouse kinds (and carries the position for others)
  // Quit only: the user asked to quit (a script's `quit` command), and the
  // events that follow may answer the questions closing asks. Otherwise a
  // Quit also says that no input follows.
  bool closeRequest = false;

  static Event keyDown(std::uint16_t code, std::uint8_t charCode, std::uint8_t scanCode,
                       std::uint8_t shiftState);
  static Event mouseEvent(EventKind kind, int x, int y, std::uint8_t buttons,
                          std::uint8_t changed = 0, bool doubleClick = false);
};

bool operator==(const KeyEvent& a, const KeyEvent& b);
bool operator==(const MouseEvent& a, const MouseEvent& b);
bool operator==(const Event& a, const Event& b);
std::ostream& operator<<(std::ostream& os, const Event& event);

}  // namespace velmo
