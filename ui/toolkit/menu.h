#pragma once
// The menu model: a menu is a list of items; an item runs a command, opens
// a submenu or is a separator line. Texts are code page 866 with `~` around
// the hot letter; the application builds them in the current language.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace velmo {

struct TMenu;

struct TMenuItem {
  std::string name;           // empty for a separator
  int command = 0;
  std::uint16_t keyCode = 0;  // hot key (0 for none)
  std::string keyText;        // the hot key as shown on the right ("F3")
  int helpCtx = 0;
  bool disabled = false;      // disabled on its own, whatever the command set says
  std::shared_ptr<TMenu> subMenu;

  bool isSeparator() const { return name.empty() && !subMenu; }
};

struct TMenu {
  std::vector<TMenuItem> items;
  int defaultIndex = 0;  // the item highlighted when the menu opens
};

// Builders, so a menu table reads as a table.
TMenuItem menuItem(std::string name, int command, std::uint16_t keyCode = 0,
                   std::string keyText = {}, int helpCtx = 0);
TMenuItem subMenu(std::string name, TMenu menu, int helpCtx = 0);
TMenuItem menuSeparator();

// Whether an item can be chosen: not a separator, not disabled, and (for a
// command item) its command enabled.
using CommandEnabled = std::function<bool(int)>;
bool itemSelectable(const TMenuItem& item, const CommandEnabled& enabled);

// The item, anywhere in the menu tree, whose hot key is `keyCode`; nullptr
// when none. A disabled item still claims its key, so the key does nothing.
const TMenuItem* findHotKey(const TMenu& menu, std::uint16_t keyCode);

// The index of the item of this menu (not its submenus) whose hot letter
// matches `letter` after both went through `fold`; -1 when none.
using LetterFold = std::function<unsigned char(unsigned char)>;
int findHotLetter(const TMenu& menu, unsigned char letter, const LetterFold& fold);

// The next selectable index from `index` going by `step` (+1 or -1),
// wrapping around; -1 when none is selectable.
int nextSelectable(const TMenu& menu, int index, int step, const CommandEnabled& enabled);

}  // namespace velmo
