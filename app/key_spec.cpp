/*
 * Translates a key description in two directions: describe() makes the text for the user,
 * keyCodeOf() the code that key events are compared with. Both switch on the base key and combine
 * it with at most one modifier.
 */
#include "app/key_spec.h"

#include "ui/platform/events.h"

namespace velmo {

std::string describe(const KeySpec& key) {
  std::string prefix;
  switch (key.modifier) {
    case KeySpec::Modifier::None: break;
    case KeySpec::Modifier::Shift: prefix = "Shift+"; break;
    case KeySpec::Modifier::Ctrl: prefix = "Ctrl+"; break;
    case KeySpec::Modifier::Alt: prefix = "Alt+"; break;
  }
  switch (key.base) {
    // Without a base key the modifier is dropped as well, so no lone "Ctrl+" is ever shown.
    case KeySpec::Base::None: return "";
    // Shift with function 5 gives "Shift+F5".
    case KeySpec::Base::Function: return prefix + "F" + std::to_string(key.function);
    case KeySpec::Base::Letter: return prefix + std::string(1, key.letter);
    case KeySpec::Base::Escape: return prefix + "Esc";
    case KeySpec::Base::Enter: return prefix + "Enter";
  }
  return "";
}

std::uint16_t keyCodeOf(const KeySpec& spec) {
  using Mod = KeySpec::Modifier;
  switch (spec.base) {
    case KeySpec::Base::None: return key::kNone;
    case KeySpec::Base::Escape: return key::kEsc;
    case KeySpec::Base::Enter: return key::kEnter;
    case KeySpec::Base::Letter:
      // Only Alt is told apart for letters; with any other modifier value the Ctrl code is
      // returned.
      return spec.modifier == Mod::Alt ? key::altLetter(spec.letter) : key::ctrlLetter(spec.letter);
    case KeySpec::Base::Function:
      switch (spec.modifier) {
        case Mod::None: return key::fKey(spec.function);
        case Mod::Shift: return key::shiftFKey(spec.function);
        case Mod::Ctrl: return key::ctrlFKey(spec.function);
        case Mod::Alt: return key::altFKey(spec.function);
      }
  }
  // Reached only by a value outside the enumerators, since each listed case returns. It yields the
  // same code as a specification without a key.
  return key::kNone;
}

}  // namespace velmo
