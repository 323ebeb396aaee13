/*
 * A key that should type a character is parked in pending_ and finished by the next text() call,
 * or by flush() when no text comes; other keys become events at once. keyDown() flushes first, so
 * events keep the order of the key presses. Port bytes go to the hook straight from keyDown() and
 * keyUp(), before the key's own event is queued.
 */
#include "ui/platform/key_translator.h"

#include "model/core/cp866.h"
#include "ui/platform/keyboard.h"
#include "ui/platform/pc_scan_codes.h"

namespace velmo {
namespace {

constexpr int kUsbKeypadEnter = 0x58;
// Keypad /, *, - and + type their character whatever NumLock says, as on a PC.
constexpr int kUsbKeypadDivide = 0x54;
constexpr int kUsbKeypadPlus = 0x57;
constexpr std::uint8_t kCapsLock = 0x3A;
constexpr std::uint8_t kNumLock = 0x45;
constexpr std::uint8_t kScrollLock = 0x46;

// Modifiers and locks send their bytes but make no key event.
bool isModifierOrLock(std::uint8_t code) {
  return code == scan::kCtrl || code == scan::kAlt || code == scan::kLeftShift ||
         code == scan::kRightShift || code == kCapsLock || code == kNumLock ||
         code == kScrollLock;
}

// Keys that type a character wait for the text input; with Ctrl or Alt no
// text comes.
bool typesText(int usb, std::uint8_t code, std::uint8_t shiftState, bool numLock) {
  if (shiftState & (shift::kCtrl | shift::kAlt)) return false;
  if (usb >= kUsbKeypadDivide && usb <= kUsbKeypadPlus) return true;
  // The other keypad keys type only with NumLock on; Enter has no text to wait for in either case.
  if (isKeypadKey(usb)) return numLock && usb != kUsbKeypadEnter;
  return asciiOfKey(code, false) != 0;
}

Event eventOf(const KeyEvent& k) {
  return Event::keyDown(k.code, k.charCode, k.scanCode, k.shiftState);
}

}  // namespace

void KeyTranslator::keyDown(int usbUsage, std::uint8_t shiftState, bool numLock) {
  flush();
  swallowText_ = false;
  const std::uint8_t code = pcScanCodeOfUsbKey(usbUsage);
  if (code == 0) return;
  portByte(code);
  if (isModifierOrLock(code)) return;
  if (typesText(usbUsage, code, shiftState, numLock)) {
    // Only the scan code and shift state are known yet; text() or flush() supplies the character.
    KeyEvent pending;
    pending.scanCode = code;
    pending.shiftState = shiftState;
    pending_ = pending;
    return;
  }
  // Ctrl with a letter needs the letter for its control character.
  const std::uint8_t c = (shiftState & shift::kCtrl) ? asciiOfKey(code, false) : 0;
  swallowText_ = (shiftState & (shift::kCtrl | shift::kAlt)) != 0 &&
                 (asciiOfKey(code, false) != 0 || isKeypadKey(usbUsage));
  out_.push_back(eventOf(makeKeyEvent(code, c, shiftState)));
}

void KeyTranslator::keyUp(int usbUsage) {
  const std::uint8_t code = pcScanCodeOfUsbKey(usbUsage);
  if (code != 0) portByte(code | port_byte::kBreakBit);
}

void KeyTranslator::text(std::string_view utf8, std::uint8_t shiftState) {
  if (swallowText_) {
    swallowText_ = false;
    return;
  }
  for (char ch : utf8ToCp866(utf8)) {
    const auto c = static_cast<std::uint8_t>(ch);
    std::uint8_t scanCode = 0;
    if (pending_) {
      scanCode = pending_->scanCode;
      // The key's own shift state replaces the argument, also for later characters of the same
      // string, but those get scan code 0.
      shiftState = pending_->shiftState;
      pending_.reset();
    }
    // Scan code high, character low: the A key (0x1E) giving CP866 0xE4 makes 0x1EE4.
    out_.push_back(Event::keyDown(static_cast<std::uint16_t>(scanCode << 8 | c), c, scanCode,
                                  shiftState));
  }
}

void KeyTranslator::flush() {
  // Repeated calls are harmless, since pending_ is emptied before the event goes out.
  if (!pending_) return;
  const KeyEvent k = *pending_;
  pending_.reset();
  const std::uint8_t c = asciiOfKey(k.scanCode, (k.shiftState & shift::kShift) != 0);
  out_.push_back(eventOf(makeKeyEvent(k.scanCode, c, k.shiftState)));
}

}  // namespace velmo
