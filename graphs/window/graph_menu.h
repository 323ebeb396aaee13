#pragma once
// The graph's property menu: the "~G~raphic" menu of the menu bar and the
// same items as a pop-up inside a graph window.

#include "model/core/text_pair.h"
#include "ui/toolkit/menu.h"

namespace velmo {

TMenu GraphPropertyMenu(Language language);
// The menu bar's submenu holding the property menu.
TMenuItem GraphMenuBarItem(Language language);

}  // namespace velmo
