#pragma once
// The toolkit's event: keys and mouse from the backend, and commands and
// broadcasts that views send each other. `what` is a bit so that views can
// filter with an event mask.

#include <cstdint>
#include <iosfwd>

#include "ui/toolkit/geometry.h"

namespace velmo {

inline constexpr std::uint16_t evNothing = 0x0000;
inline constexpr std::uint16_t evMouseDown = 0x0001;
inline constexpr std::uint16_t evMouseUp = 0x0002;
inline constexpr std::uint16_t evMouseMove = 0x0004;
inline constexpr std::uint16_t evMouseAuto = 0x0008;
inline constexpr std::uint16_t evKeyDown = 0x0010;
inline constexpr std::uint16_t evCommand = 0x0100;
inline constexpr std::uint16_t evBroadcast = 0x0200;

inline constexpr std::uint16_t evMouse = 0x000F;
inline constexpr std::uint16_t evKeyboard = 0x0010;
inline constexpr std::uint16_t evMessage = 0xFF00;
// Events that go to the view under the mouse rather than to the focused view.
inline constexpr std::uint16_t evPositional = evMouse;
inline constexpr std::uint16_t evFocused = evKeyboard | evCommand;

struct TEvent {
  std::uint16_t what = evNothing;
  struct Mouse {
    TPoint where;               // screen pixels
    std::uint8_t buttons = 0;   // held after the event (1 left, 2 right, 4 middle)
    bool doubleClick = false;
  } mouse;
  struct Key {
    std::uint16_t keyCode = 0;  // BIOS form: scan << 8 | character
    std::uint8_t charCode = 0;  // code page 866, 0 for none
    std::uint8_t scanCode = 0;
    std::uint8_t shiftState = 0;
  } keyDown;
  struct Message {
    int command = 0;
    void* infoPtr = nullptr;
    long infoLong = 0;
  } message;

  static TEvent command(int cmd, void* info = nullptr) {
    TEvent e;
    e.what = evCommand;
    e.message.command = cmd;
    e.message.infoPtr = info;
    return e;
  }
  static TEvent broadcast(int cmd, void* info = nullptr, long infoLong = 0) {
    TEvent e;
    e.what = evBroadcast;
    e.message.command = cmd;
    e.message.infoPtr = info;
    e.message.infoLong = infoLong;
    return e;
  }
  static TEvent key(std::uint16_t keyCode, std::uint8_t shiftState = 0) {
    TEvent e;
    e.what = evKeyDown;
    e.keyDown.keyCode = keyCode;
    e.keyDown.charCode = static_cast<std::uint8_t>(keyCode & 0xFF);
    e.keyDown.scanCode = static_cast<std::uint8_t>(keyCode >> 8);
    e.keyDown.shiftState = shiftState;
    return e;
  }
  static TEvent mouseEvent(std::uint16_t what, TPoint where, std::uint8_t buttons,
                           bool doubleClick = false) {
    TEvent e;
    e.what = what;
    e.mouse.where = where;
    e.mouse.buttons = buttons;
    e.mouse.doubleClick = doubleClick;
    return e;
  }
};

std::ostream& operator<<(std::ostream& os, const TEvent& e);

}  // namespace velmo
