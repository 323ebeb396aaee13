/*
 * Looks a command up in a freshly built menu bar of the asked language and puts its title into the
 * notice.
 */
#include "app/not_available.h"

#include "app/menu_builder.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

namespace {

// Depth first, the first match wins; an item that opens a submenu is searched, its own command is
// not compared.
const TMenuItem* findCommand(const TMenu& menu, Command command) {
  for (const TMenuItem& item : menu.items) {
    if (item.subMenu) {
      if (const TMenuItem* found = findCommand(*item.subMenu, command)) return found;
    } else if (!item.isSeparator() && item.command == command) {
      return &item;
    }
  }
  return nullptr;
}

}  // namespace

std::string commandTitle(Command command, Language language) {
  const TMenu bar = buildMenuBar(language);
  // The item points into bar, so the name is copied out while bar still exists.
  if (const TMenuItem* item = findCommand(bar, command)) return stripTildes(item->name);
  return "#" + std::to_string(command);
}

std::string notAvailableMessage(Command command, Language language) {
  const TextPair head = TextPair::fromUtf8("Not available yet:", "Пока недоступно:");
  return "\x03" + head.pick(language) + "\r\x03" + commandTitle(command, language);
}

}  // namespace velmo
