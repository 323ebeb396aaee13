/*
 * Holds the texts, keys and commands of the menu bar as literal rows. Three small helpers turn the
 * rows into specs, and mainMenuTable() strings them together in display order. The table is built
 * anew on each call and shares no state, so a caller may keep or change its copy.
 */
#include "app/menu_table.h"

namespace velmo {
namespace {

using Mod = KeySpec::Modifier;

// Both texts are given as UTF-8 and converted here as a pair. The key is optional, and an item
// without one gets KeySpec::none().
MenuItemSpec item(std::string_view en, std::string_view ru, Command command,
                  KeySpec key = KeySpec::none()) {
  MenuItemSpec spec;
  spec.text = TextPair::fromUtf8(en, ru);
  // The shown key text is derived from the key itself, so a row can't display one key and react to
  // another.
  spec.keyText = describe(key);
  spec.key = key;
  spec.command = command;
  return spec;
}

// Only the flag is set; the texts stay empty and the command stays 0, so readers must test
// `separator` before they use the other fields.
MenuItemSpec separator() {
  MenuItemSpec spec;
  spec.separator = true;
  return spec;
}

SubMenuSpec menu(std::string_view en, std::string_view ru, std::vector<MenuItemSpec> items) {
  return {TextPair::fromUtf8(en, ru), std::move(items)};
}

}  // namespace

// The order of the push_back calls is the order on screen. kGraphicMenuIndex counts on File and
// Model being the first two, so a menu added or moved before Window needs that constant changed as
// well.
std::vector<SubMenuSpec> mainMenuTable() {
  std::vector<SubMenuSpec> table;
  // The tildes enclose the hot-key letter, which is chosen separately for each language. New and
  // the three Load commands get their handlers from ModelCommands.
  table.push_back(menu("~F~ile", "~Ф~айл",
                       {
                           item("Load ~M~odel", "Загрузить ~М~одель", cmLoadModel, KeySpec::f(3)),
                           item("Load ~P~rotocol", "Загрузить Пр~о~токол", cmLoadProtocol),
                           item("Load ~G~raphic file", "Загрузить ~Г~рафик", cmLoadGraph),
                           item("~S~ave", "~С~охранить", cmSave, KeySpec::f(2)),
                           item("Save ~a~s", "Пе~р~еименовать", cmSaveAs),
                           item("~N~ew", "~Н~овый", cmNew),
                           item("Change ~D~ir", "~Д~иректория", cmChangeDir),
                           separator(),
                           item("~P~rint", "~П~ечать", cmPrintScreen, KeySpec::ctrl('P')),
                           separator(),
                           item("E~x~it", "~В~ыход", cmQuit, KeySpec::alt('X')),
                       }));
  table.push_back(menu("~M~odel", "~М~одель",
                       {
                           item("~R~un", "~С~тарт", cmRun, KeySpec::f(9)),
                           item("~S~top", "Сто~п~", cmStop, KeySpec::f(8)),
                           separator(),
                           item("~F~requency analysis", "~Ч~астотные характеристики", cmFrequency),
                           item("~C~alculator", "~К~алькулятор", cmCalculator,
                                KeySpec::f(4, Mod::Ctrl)),
                       }));
  // Some function keys serve several commands here and differ by modifier alone: F5 zooms, Ctrl+F5
  // sizes or moves, Alt+F5 redraws; F6 goes forward and Shift+F6 back. Check the other menus too
  // before giving a key away, since plain F3 already loads a model.
  table.push_back(menu("~W~indow", "~О~кна",
                       {
                           item("~C~lose", "~У~брать", cmClose, KeySpec::f(3, Mod::Alt)),
                           item("~S~ize/Move", "~Д~вижение/Размер", cmResize,
                                KeySpec::f(5, Mod::Ctrl)),
                           item("~N~ext", "~С~ледующее", cmNext, KeySpec::f(6)),
                           item("~P~revious", "~П~редыдущее", cmPrev, KeySpec::f(6, Mod::Shift)),
                           item("~Z~oom", "~Р~аскрыть", cmZoom, KeySpec::f(5)),
                           item("C~a~scade", "С~т~опочкой", cmCascade),
                           item("~T~ile", "Ч~е~репицей", cmTile),
                           separator(),
                           item("~R~edraw", "П~е~рерисовать", cmRedraw, KeySpec::f(5, Mod::Alt)),
                       }));
  // No item here has a key of its own; the commands are reached through the menu.
  table.push_back(menu("~O~ptions", "~Н~астройки",
                       {
                           item("Screen ~m~ode", "~Э~кран", cmScreenMode),
                           item("La~n~guage", "~Я~зык", cmLanguage),
                           item("~K~bd transcoder", "Р~у~сификатор", cmKbdTranscoder),
                           item("~2~ - video page", "~2~-я страница", cmVideoPage2),
                           item("Printer", "~П~ринтер", cmPrinterSetup),
                           item("~L~oad Setup", "~З~агрузить", cmLoadSetup),
                           item("~S~ave Setup", "~С~охранить", cmSaveSetup),
                       }));
  table.push_back(menu("~H~elp", "~С~правка",
                       {
                           item("Online ~H~elp", "~С~правочная система", cmHelp, KeySpec::f(1)),
                           item("~F~requently asked questions", "~Ч~асто задаваемые вопросы", cmFaq),
                           item("~L~icense statement", "~Л~ицензионное соглашение", cmLicenseText),
                           item("~A~bout", "~О~ программе", cmAbout),
                       }));
  return table;
}

}  // namespace velmo
