#pragma once
// Turns a window system's key reports (USB key numbers, as SDL gives them,
// the text input that follows a key, and key releases) into key events and
// keyboard port bytes. A key that types a character waits for the text
// input, so that the character is the one the system's layout gives (a
// Cyrillic layout types Cyrillic) while the scan code stays the key's.

#include <cstdint>
#include <deque>
#include <optional>
#include <string_view>

#include "ui/platform/backend.h"
#include "ui/platform/events.h"

namespace velmo {

class KeyTranslator {
 public:
  // Events go to `out`; port bytes to the hook, as they happen.
  KeyTranslator(std::deque<Event>& out, const KeyboardHook& hook) : out_(out), hook_(hook) {}

  void keyDown(int usbUsage, std::uint8_t shiftState, bool numLock);
  void keyUp(int usbUsage);
  // UTF-8 text typed; each character becomes a key event.
  void text(std::string_view utf8, std::uint8_t shiftState);
  // A key still waiting for text gets the US layout's character; called
  // before any other event and when the system's queue is empty.
  void flush();

 private:
  void portByte(std::uint8_t byte) {
    if (hook_) hook_(byte);
  }

  std::deque<Event>& out_;
  const KeyboardHook& hook_;
  std::optional<KeyEvent> pending_;
  // A character key pressed with Ctrl or Alt was reported already; some
  // systems still send its text, which must not type it a second time.
  bool swallowText_ = false;
};

}  // namespace velmo
