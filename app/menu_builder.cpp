/*
 * Walks the menu table once, turning each row into a toolkit item with its text in the chosen
 * language, then adds the graph windows' menu.
 */
#include "app/menu_builder.h"

#include "app/menu_table.h"
#include "graphs/window/graph_menu.h"

namespace velmo {

TMenu buildMenuBar(Language language) {
  TMenu bar;
  for (const SubMenuSpec& spec : mainMenuTable()) {
    TMenu menu;
    for (const MenuItemSpec& item : spec.items) {
      menu.items.push_back(item.separator
                               ? menuSeparator()
                               : menuItem(item.text.pick(language), item.command,
                                          keyCodeOf(item.key), item.keyText, item.helpContext));
    }
    bar.items.push_back(subMenu(spec.title.pick(language), std::move(menu), hcApplication));
  }
  // Inserted after the loop, when the table's menus already stand in place, so index 2 falls
  // between Model and Window.
  bar.items.insert(bar.items.begin() + kGraphicMenuIndex, GraphMenuBarItem(language));
  return bar;
}

}  // namespace velmo
