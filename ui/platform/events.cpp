/*
 * Builds, compares and prints input events. The kind decides which part of an event counts: the
 * factories fill the matching part and leave the rest at its defaults, and comparison and printing
 * look at the kind before they touch the key or mouse data.
 */
#include "ui/platform/events.h"

#include <ostream>

namespace velmo {

Event Event::keyDown(std::uint16_t code, std::uint8_t charCode, std::uint8_t scanCode,
                     std::uint8_t shiftState) {
  Event e;
  e.kind = EventKind::KeyDown;
  e.key = {code, charCode, scanCode, shiftState};
  return e;
}

// The kind is stored unchecked, so the caller must pass a mouse kind. The shift state stays 0
// here; HeadlessBackend::pollEvent fills it in on delivery.
Event Event::mouseEvent(EventKind kind, int x, int y, std::uint8_t buttons, std::uint8_t changed,
                        bool doubleClick) {
  Event e;
  e.kind = kind;
  e.mouse.x = x;
  e.mouse.y = y;
  e.mouse.buttons = buttons;
  e.mouse.changed = changed;
  e.mouse.doubleClick = doubleClick;
  return e;
}

bool operator==(const KeyEvent& a, const KeyEvent& b) {
  return a.code == b.code && a.charCode == b.charCode && a.scanCode == b.scanCode &&
         a.shiftState == b.shiftState;
}

bool operator==(const MouseEvent& a, const MouseEvent& b) {
  return a.x == b.x && a.y == b.y && a.buttons == b.buttons && a.changed == b.changed &&
         a.doubleClick == b.doubleClick && a.shiftState == b.shiftState;
}

// Data outside the part that belongs to the kind is ignored, so two Quit events are equal even
// when their closeRequest differs.
bool operator==(const Event& a, const Event& b) {
  if (a.kind != b.kind) return false;
  switch (a.kind) {
    case EventKind::KeyDown:
      return a.key == b.key;
    case EventKind::MouseDown:
    case EventKind::MouseUp:
    case EventKind::MouseMove:
      return a.mouse == b.mouse;
    case EventKind::Nothing:
    case EventKind::Quit:
      break;
  }
  return true;
}

namespace {

const char* kindName(EventKind kind) {
  switch (kind) {
    case EventKind::Nothing:
      return "Nothing";
    case EventKind::KeyDown:
      return "KeyDown";
    case EventKind::MouseDown:
      return "MouseDown";
    case EventKind::MouseUp:
      return "MouseUp";
    case EventKind::MouseMove:
      return "MouseMove";
    case EventKind::Quit:
      return "Quit";
  }
  return "?";
}

}  // namespace

std::ostream& operator<<(std::ostream& os, const Event& e) {
  os << kindName(e.kind);
  // std::hex stays in force on a stream, so the caller's flags are saved here and put back at the
  // end.
  const auto flags = os.flags();
  if (e.kind == EventKind::KeyDown) {
    // int{} makes the byte fields print as numbers rather than raw characters. Alt+F10 with scan
    // code 0x71 reads "KeyDown code 0x7100 char 0x0 scan 0x71 shift 0x8".
    os << std::hex << " code 0x" << e.key.code << " char 0x" << int{e.key.charCode}
       << " scan 0x" << int{e.key.scanCode} << " shift 0x" << int{e.key.shiftState};
  } else if (e.kind != EventKind::Nothing && e.kind != EventKind::Quit) {
    os << " at " << e.mouse.x << "," << e.mouse.y << std::hex << " buttons 0x"
       << int{e.mouse.buttons} << " changed 0x" << int{e.mouse.changed}
       << (e.mouse.doubleClick ? " double" : "");
  }
  os.flags(flags);
  return os;
}

}  // namespace velmo
