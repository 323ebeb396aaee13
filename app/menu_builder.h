#pragma once
// The toolkit's menu model built from the menu table in one language.

#include "model/core/text_pair.h"
#include "ui/toolkit/menu.h"

namespace velmo {

// The menu bar: one submenu per pull-down menu, every item in help context 3;
// the Graphic menu is the graph windows' property menu.
TMenu buildMenuBar(Language language);

}  // namespace velmo
