#pragma once
// The menu bar as plain data in both languages. The toolkit's menu bar is
// built from it whenever the language changes; tests read it directly.

#include <string>
#include <vector>

#include "app/commands.h"
#include "app/key_spec.h"
#include "model/core/text_pair.h"

namespace velmo {

struct MenuItemSpec {
  bool separator = false;
  TextPair text;          // with the ~x~ hot-key letter
  std::string keyText;    // "F3", "Ctrl+P"; empty for none
  KeySpec key;
  Command command = 0;
  int helpContext = hcApplication;
};

struct SubMenuSpec {
  TextPair title;
  std::vector<MenuItemSpec> items;
};

// File, Model, Window, Options, Help, in that order. The Graphic menu
// between Model and Window is the graph view's property menu, which the
// graph windows own.
std::vector<SubMenuSpec> mainMenuTable();
inline constexpr int kGraphicMenuIndex = 2;

}  // namespace velmo
