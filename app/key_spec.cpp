#include "app/key_spec.h"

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
    case KeySpec::Base::None: return "";
    case KeySpec::Base::Function: return prefix + "F" + std::to_string(key.function);
    case KeySpec::Base::Letter: return prefix + std::string(1, key.letter);
    case KeySpec::Base::Escape: return prefix + "Esc";
    case KeySpec::Base::Enter: return prefix + "Enter";
  }
  return "";
}

}  // namespace velmo
