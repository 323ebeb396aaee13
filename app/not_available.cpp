#include "app/not_available.h"

#include <algorithm>

#include "app/menu_table.h"

namespace velmo {

std::string commandTitle(Command command, Language language) {
  for (const SubMenuSpec& menu : mainMenuTable()) {
    for (const MenuItemSpec& item : menu.items) {
      if (item.separator || item.command != command) continue;
      std::string text = item.text.pick(language);
      text.erase(std::remove(text.begin(), text.end(), '~'), text.end());
      return text;
    }
  }
  return "#" + std::to_string(command);
}

std::string notAvailableMessage(Command command, Language language) {
  const TextPair head = TextPair::fromUtf8("Not available yet:", "Пока недоступно:");
  return "\x03" + head.pick(language) + "\r\x03" + commandTitle(command, language);
}

}  // namespace velmo
