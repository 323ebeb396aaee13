/*
 * Builds the graph menu in the chosen language, once as a plain menu and once wrapped as a menu
 * bar submenu. The entries carry only command numbers; acting on them is left to whoever receives
 * the command.
 */
#include "graphs/window/graph_menu.h"

#include "graphs/graph_commands.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"

namespace velmo {

namespace {

TMenuItem Item(Language language, const char* english, const char* russian, int command,
               std::uint16_t keyCode = 0, const char* keyText = "") {
  return menuItem(TextPair::fromUtf8(english, russian).pick(language), command, keyCode, keyText, hcGraph);
}

}  // namespace

// The order of the items matters: TGraphPane::popupMenu remembers the last choice as an index into
// this list and offers it as the default next time. The separator takes an index too, so "Write to
// ~f~ile" is item 8.
TMenu GraphPropertyMenu(Language language) {
  TMenu menu;
  menu.items = {
      Item(language, "~P~roperties", "С~в~ойства", cmGraphProperties),
      Item(language, "Output ~M~ode", "~Т~ип вывода", cmGraphOrder),
      Item(language, "~S~caling mode", "Тип ~м~асштабирования", cmGraphScaling),
      Item(language, "Show ~A~xes", "Показывать ~о~си координат", cmGraphAxes),
      Item(language, "A~x~es scale", "Соразмерность о~с~ей", cmGraphAxesScale),
      Item(language, "~L~egend", "~Л~егенда", cmGraphLegend),
      Item(language, "Marks", "Надписи", cmMarks, key::fKey(4), "F4"),
      menuSeparator(),
      Item(language, "Write to ~f~ile", "Вывод в ~ф~айл", cmGraphWriteText),
      Item(language, "Write to ~C~SV file", "Вывод в CSV-фа~й~л", cmGraphWriteCsv),
  };
  return menu;
}

TMenuItem GraphMenuBarItem(Language language) {
  return subMenu(TextPair::fromUtf8("~G~raphic", "~Г~рафики").pick(language), GraphPropertyMenu(language),
                 hcGraph);
}

}  // namespace velmo
