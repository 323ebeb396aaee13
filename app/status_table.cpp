/*
 * Lists the status-line definitions for each range of help contexts. Because the search stops at
 * the first match, the single-context entries for dragging, help and graph windows stand before
 * the wide ranges 2 to 255 and 0 to 4095. The helpers shown and hidden build the items: the first
 * gives a text with an optional key and command, the second only a key binding.
 */
#include "app/status_table.h"

#include "model/core/cp866.h"
#include "ui/toolkit/help_viewer.h"
#include "ui/toolkit/view.h"

namespace velmo {
namespace {

using Mod = KeySpec::Modifier;

// The four arrow glyphs of the font (codes 24..27), highlighted.
constexpr std::string_view kArrows = "~\x18\x19\x1a\x1b~ ";

// Both texts are converted here, once, so StatusItemSpec::text can simply join them.
StatusItemSpec shown(std::string_view keyText, std::string_view en, std::string_view ru,
                     KeySpec key, Command command) {
  return {utf8ToCp866(keyText), TextPair::fromUtf8(en, ru), key, command};
}

// With key text and label both empty, visible() is false, yet the key still carries its command.
StatusItemSpec hidden(KeySpec key, Command command) { return {"", {}, key, command}; }

}  // namespace

std::vector<StatusDefSpec> statusLineTable() {
  const KeySpec none = KeySpec::none();
  std::vector<StatusDefSpec> table;
  // These items have no key and command 0: they explain the keys without binding them.
  table.push_back({hcDragging, hcDragging,
                   {
                       shown(kArrows, "Move", "Движение", none, 0),
                       shown("~Shift-\x18\x19\x1a\x1b~ ", "Resize", "Размеры", none, 0),
                       shown("~ESC~ ", "Cancel", "Отменить", none, 0),
                       shown("~Enter~ ", "Done", "Готово", none, 0),
                   }});
  // Esc and Enter carry commands but bind no key here, unlike Alt+F1 and the hidden items.
  table.push_back({hcHelpViewer, hcHelpViewer,
                   {
                       shown("~Alt+F1~ ", "Previous Help", "Предыдущая справка",
                             KeySpec::f(1, Mod::Alt), cmPrevHelp),
                       shown("~ESC~ ", "Exit Help", "Выход", none, cmCancel),
                       shown(kArrows, "Scroll", "Листание", none, 0),
                       shown("~Enter~ ", "Show topic", "Смотреть ссылку", none, cmOK),
                       hidden(KeySpec::f(5, Mod::Ctrl), cmResize),
                       hidden(KeySpec::f(5), cmZoom),
                       hidden(KeySpec::ctrl('P'), cmPrintScreen),
                       hidden(KeySpec::f(1), cmHelp),
                   }});
  // Has to stay ahead of the wide ranges, which could otherwise claim its context. F9 sends the
  // same cmRun as in the next entry, but is labelled "Continue".
  table.push_back({hcGraphWindow, hcGraphWindow,
                   {
                       shown("~F1~ ", "Help", "Справка", KeySpec::f(1), cmHelp),
                       shown("~Ctrl+P~ ", "Print", "Печать", KeySpec::ctrl('P'), cmPrintScreen),
                       hidden(KeySpec::f(4, Mod::Ctrl), cmCalculator),
                       shown("~F4~ ", "Marks", "Надписи", KeySpec::f(4), cmMarks),
                       shown("~F5~ ", "Zoom", "Масштаб", KeySpec::f(5), cmZoom),
                       shown("~F8~ ", "Stop", "Стоп", KeySpec::f(8), cmStop),
                       shown("~F9~ ", "Continue", "Продолжить", KeySpec::f(9), cmRun),
                       hidden(KeySpec::f(1, Mod::Alt), cmPrevHelp),
                   }});
  // Context 100, for example, ends here, whereas 0, 1 and 256 pass on to the next entry.
  table.push_back({2, 255,
                   {
                       shown("~F1~ ", "Help", "Справка", KeySpec::f(1), cmHelp),
                       shown("~Ctrl+P~ ", "Print", "Печать", KeySpec::ctrl('P'), cmPrintScreen),
                       hidden(KeySpec::f(4, Mod::Ctrl), cmCalculator),
                       shown("~F6~ ", "Next Win", "Окна", KeySpec::f(6), cmNext),
                       shown("~F8~ ", "Stop", "Стоп", KeySpec::f(8), cmStop),
                       shown("~F9~ ", "Run", "Старт", KeySpec::f(9), cmRun),
                       shown("~F4~ ", "Marks", "Надписи", KeySpec::f(4), cmMarks),
                       shown("~F10~ ", "Menu", "Меню", KeySpec::f(10), cmMenu),
                       hidden(KeySpec::f(1, Mod::Alt), cmPrevHelp),
                   }});
  // Catches what is left up to 4095. Only the two dialog hints are shown; the function keys and
  // Ctrl+P keep working unseen.
  table.push_back({0, 4095,
                   {
                       shown("~ESC~ ", "Cancel dialog", "Отменить", none, cmCancel),
                       shown("~Enter~ ", "Ok, done", "Готово", none, cmOK),
                       hidden(KeySpec::f(5, Mod::Ctrl), cmResize),
                       hidden(KeySpec::f(5), cmZoom),
                       hidden(KeySpec::f(10), cmMenu),
                       hidden(KeySpec::ctrl('P'), cmPrintScreen),
                       hidden(KeySpec::f(4, Mod::Ctrl), cmCalculator),
                       hidden(KeySpec::f(1), cmHelp),
                       hidden(KeySpec::f(1, Mod::Alt), cmPrevHelp),
                   }});
  // Reached only when hcPrinting lies outside 0 to 4095, since the entry above would match first.
  // The whole message sits in the key text with empty labels, so it reads the same in both
  // languages. Here Esc itself is bound, and it sends cmYes.
  table.push_back({hcPrinting, hcPrinting,
                   {
                       shown("~ESC~ -  Прерывание печати", "", "", KeySpec::escape(), cmYes),
                   }});
  return table;
}

}  // namespace velmo
