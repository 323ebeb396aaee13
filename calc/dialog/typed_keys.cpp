/*
 * Turns characters into key-down events and appends them to the program's queue in text order;
 * nothing is handled before the caller returns to the event loop.
 */
#include "calc/dialog/typed_keys.h"

#include "ui/platform/keyboard.h"
#include "ui/toolkit/program.h"

namespace velmo {
namespace {

void postKey(TProgram& program, const KeyEvent& key) {
  TEvent event;
  event.what = evKeyDown;
  event.keyDown.keyCode = key.code;
  event.keyDown.charCode = key.charCode;
  event.keyDown.scanCode = key.scanCode;
  event.keyDown.shiftState = key.shiftState;
  program.putEvent(event);
}

}  // namespace

void postTypedText(TProgram& program, std::string_view text) {
  for (char c : text) {
    // The cast keeps codes above 127, such as Cyrillic letters, from turning negative where char
    // is signed.
    const KeyStroke stroke = typeCharacter(static_cast<std::uint8_t>(c));
    // A character without a key event is left out silently.
    if (stroke.event) postKey(program, *stroke.event);
  }
}

void postEnterKey(TProgram& program) { postKey(program, makeKeyEvent(scan::kEnter, '\r', 0)); }

}  // namespace velmo
