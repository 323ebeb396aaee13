#include "app/not_available.h"

#include "app/menu_table.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

std::string commandTitle(Command command, Language language) {
  for (const SubMenuSpec& menu : mainMenuTable()) {
    for (const MenuItemSpec& item : menu.items) {
      if (item.separator || item.command != command) continue;
      return stripTildes(item.text.pick(language));
    }
  }
  return "#" + std::to_string(command);
}

std::string notAvailableMessage(Command command, Language language) {
  const TextPair head = TextPair::fromUtf8("Not available yet:", "Пока недоступно:");
  return "\x03" + head.pick(language) + "\r\x03" + commandTitle(command, language);
}

}  // namespace velmo
