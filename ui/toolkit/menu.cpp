/*
 * Builds the items of a menu tree and searches it; nothing here draws or keeps state between
 * calls. Submenus are held by shared pointer, so copies of an item share one submenu. Command
 * state and letter folding come in as functions, which keeps the searches independent of the
 * running program.
 */
#include "ui/toolkit/menu.h"

#include "ui/toolkit/text_markup.h"

namespace velmo {

TMenuItem menuItem(std::string name, int command, std::uint16_t keyCode, std::string keyText,
                   int helpCtx) {
  TMenuItem item;
  item.name = std::move(name);
  item.command = command;
  item.keyCode = keyCode;
  item.keyText = std::move(keyText);
  item.helpCtx = helpCtx;
  return item;
}

TMenuItem subMenu(std::string name, TMenu menu, int helpCtx) {
  TMenuItem item;
  item.name = std::move(name);
  item.helpCtx = helpCtx;
  item.subMenu = std::make_shared<TMenu>(std::move(menu));
  return item;
}

TMenuItem menuSeparator() { return TMenuItem{}; }

bool itemSelectable(const TMenuItem& item, const CommandEnabled& enabled) {
  if (item.isSeparator() || item.disabled) return false;
  return item.subMenu || enabled(item.command);
}

const TMenuItem* findHotKey(const TMenu& menu, std::uint16_t keyCode) {
  // Code 0 means "no hot key", so searching for it would match the first command item without one.
  if (keyCode == 0) return nullptr;
  for (const auto& item : menu.items) {
    if (item.subMenu) {
      if (const auto* found = findHotKey(*item.subMenu, keyCode)) return found;
    } else if (!item.isSeparator() && item.keyCode == keyCode) {
      return &item;
    }
  }
  return nullptr;
}

int findHotLetter(const TMenu& menu, unsigned char letter, const LetterFold& fold) {
  if (letter == 0) return -1;
  const unsigned char wanted = fold(letter);
  for (int i = 0; i < static_cast<int>(menu.items.size()); ++i) {
    const unsigned char hot = hotLetter(menu.items[i].name);
    if (hot != 0 && fold(hot) == wanted) return i;
  }
  return -1;
}

// Tries each index once and the start last. With 5 items, index 0 and step -1, the first try is
// ((0 - 1) % 5 + 5) % 5 = 4; adding n keeps the remainder from going negative.
int nextSelectable(const TMenu& menu, int index, int step, const CommandEnabled& enabled) {
  const int n = static_cast<int>(menu.items.size());
  if (n == 0) return -1;
  int i = index;
  for (int tries = 0; tries < n; ++tries) {
    i = ((i + step) % n + n) % n;
    if (itemSelectable(menu.items[i], enabled)) return i;
  }
  return -1;
}

}  // namespace velmo
