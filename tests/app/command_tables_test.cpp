// The command sets, the menu bar and the status lines against their tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "app/command_sets.h"
#include "app/keyboard_transcoder.h"
#include "app/menu_builder.h"
#include "app/menu_table.h"
#include "app/status_builder.h"
#include "app/status_table.h"
#include "model/core/cp866.h"

namespace velmo {
namespace {

// Counts the enabled codes from 0 to 255. The rows of the tests name only some commands, so this
// total is what catches a command enabled by accident that no row mentions.
int enabledBelow256(const TCommandSet& set) {
  int count = 0;
  for (int c = 0; c < 256; ++c) count += set.has(c) ? 1 : 0;
  return count;
}

TEST(CommandSets, RunAndResearchSets) {
  struct Row {
    Command command;
    bool run;
    bool research;
  };
  // The bare numbers probe the edges of a block in the research set: 199 and 221 are out, while
  // 200, 212 and 220 are in.
  const Row rows[] = {
      {cmQuit, true, true},          {cmMenu, true, true},        {cmClose, false, true},
      {cmZoom, true, true},          {cmResize, true, true},      {cmNext, true, true},
      {cmPrev, true, true},          {cmHelp, false, true},       {cmOK, true, true},
      {cmCancel, true, true},        {cmYes, false, false},       {cmNo, false, false},
      {cmTile, true, true},          {cmCascade, true, true},     {cmPrevHelp, false, true},
      {cmSave, false, true},         {cmSaveAs, false, false},    {cmChangeDir, false, false},
      {cmNew, false, false},         {cmVideoPage2, false, false}, {cmRedraw, true, true},
      {cmLoadGraph, false, false},   {cmLoadModel, false, false}, {cmRun, false, true},
      {cmStop, true, true},          {cmCalculator, true, true},  {cmFrequency, false, false},
      {cmPrintScreen, false, true},  {199, false, false},         {200, false, true},
      {212, false, true},            {220, false, true},          {221, false, false},
      {255, false, false},
  };
  const TCommandSet run = runCommandSet();
  const TCommandSet research = researchCommandSet();
  for (const Row& row : rows) {
    EXPECT_EQ(run.has(row.command), row.run) << "command " << row.command;
    EXPECT_EQ(research.has(row.command), row.research) << "command " << row.command;
  }
  // The 13 are exactly the rows marked true for the run set, so no command outside the rows can be
  // enabled there without breaking the count.
  EXPECT_EQ(enabledBelow256(run), 13);
  // The research set has the 13 of the run set, 6 more named commands (close, help, previous help,
  // save, run, print screen) and 21 codes, as many as 200 to 220 hold (220 - 200 + 1).
  EXPECT_EQ(enabledBelow256(research), 13 + 6 + 21);
  // The commands above 255 stay usable whatever the set says.
  EXPECT_TRUE(run.has(cmLanguage));
  EXPECT_TRUE(run.has(cmMarks));
}

// With code 0 disabled, a count of 255 out of 256 codes leaves no gap between 1 and 255.
TEST(CommandSets, IdleSetEnablesOneTo255) {
  const TCommandSet idle = idleCommandSet();
  EXPECT_FALSE(idle.has(0));
  EXPECT_EQ(enabledBelow256(idle), 255);
}

// The menu bar as built, key codes in hex.
std::string dumpMenus(Language language) {
  std::ostringstream out;
  // The loop binds to a data member of the returned menu, which keeps a temporary TMenu alive
  // until the loop ends. Going through a function that returns a reference would not give that
  // guarantee in older C++ standards.
  for (const TMenuItem& menu : buildMenuBar(language).items) {
    out << cp866ToUtf8(menu.name) << "\n";
    // A top-level entry must have a submenu, because the pointer is followed without a test.
    for (const TMenuItem& item : menu.subMenu->items) {
      // A separator prints as dashes alone, so its other fields take no part in the comparison.
      if (item.isSeparator()) {
        out << "  ---\n";
        continue;
      }
      // std::hex stays in force on the stream until it is undone. Without std::dec the command 113
      // after the key code 3d00 would print as 71.
      out << "  " << cp866ToUtf8(item.name) << " | " << item.keyText << " | " << std::hex
          << item.keyCode << std::dec << " | " << item.command << " | " << item.helpCtx << "\n";
    }
  }
  return out.str();
}

TEST(MenuTable, EnglishMenuBar) {
  // The columns are name, key text, key code, command and help context, with the hot letter
  // between tildes. The whole bar is compared as one string, so moving, adding or renumbering an
  // item means editing this text and the Russian one below.
  EXPECT_EQ(dumpMenus(Language::English), R"(~F~ile
  Load ~M~odel | F3 | 3d00 | 113 | 3
  Load ~P~rotocol |  | 0 | 114 | 3
  Load ~G~raphic file |  | 0 | 108 | 3
  ~S~ave | F2 | 3c00 | 32 | 3
  Save ~a~s |  | 0 | 33 | 3
  ~N~ew |  | 0 | 101 | 3
  Change ~D~ir |  | 0 | 35 | 3
  ---
  ~P~rint | Ctrl+P | 1910 | 123 | 3
  ---
  E~x~it | Alt+X | 2d00 | 1 | 3
~M~odel
  ~R~un | F9 | 4300 | 115 | 3
  ~S~top | F8 | 4200 | 116 | 3
  ---
  ~F~requency analysis |  | 0 | 118 | 3
  ~C~alculator | Ctrl+F4 | 6100 | 117 | 3
~G~raphic
  ~P~roperties |  | 0 | 206 | 3
  Output ~M~ode |  | 0 | 201 | 3
  ~S~caling mode |  | 0 | 200 | 3
  Show ~A~xes |  | 0 | 203 | 3
  A~x~es scale |  | 0 | 212 | 3
  ~L~egend |  | 0 | 211 | 3
  Marks | F4 | 3e00 | 10005 | 3
  ---
  Write to ~f~ile |  | 0 | 210 | 3
  Write to ~C~SV file |  | 0 | 213 | 3
~W~indow
  ~C~lose | Alt+F3 | 6a00 | 4 | 3
  ~S~ize/Move | Ctrl+F5 | 6200 | 6 | 3
  ~N~ext | F6 | 4000 | 7 | 3
  ~P~revious | Shift+F6 | 5900 | 8 | 3
  ~Z~oom | F5 | 3f00 | 5 | 3
  C~a~scade |  | 0 | 26 | 3
  ~T~ile |  | 0 | 25 | 3
  ---
  ~R~edraw | Alt+F5 | 6c00 | 105 | 3
~O~ptions
  Screen ~m~ode |  | 0 | 10102 | 3
  La~n~guage |  | 0 | 10106 | 3
  ~K~bd transcoder |  | 0 | 10120 | 3
  ~2~ - video page |  | 0 | 104 | 3
  Printer |  | 0 | 10110 | 3
  ~L~oad Setup |  | 0 | 10112 | 3
  ~S~ave Setup |  | 0 | 10111 | 3
~H~elp
  Online ~H~elp | F1 | 3b00 | 9 | 3
  ~F~requently asked questions |  | 0 | 10006 | 3
  ~L~icense statement |  | 0 | 10007 | 3
  ~A~bout |  | 0 | 10008 | 3
)");
}

TEST(MenuTable, RussianMenuBar) {
  // Key texts, key codes, commands and help contexts are line for line those of the English bar.
  // Only the names and their hot letters depend on the language.
  EXPECT_EQ(dumpMenus(Language::Russian), R"(~Ф~айл
  Загрузить ~М~одель | F3 | 3d00 | 113 | 3
  Загрузить Пр~о~токол |  | 0 | 114 | 3
  Загрузить ~Г~рафик |  | 0 | 108 | 3
  ~С~охранить | F2 | 3c00 | 32 | 3
  Пе~р~еименовать |  | 0 | 33 | 3
  ~Н~овый |  | 0 | 101 | 3
  ~Д~иректория |  | 0 | 35 | 3
  ---
  ~П~ечать | Ctrl+P | 1910 | 123 | 3
  ---
  ~В~ыход | Alt+X | 2d00 | 1 | 3
~М~одель
  ~С~тарт | F9 | 4300 | 115 | 3
  Сто~п~ | F8 | 4200 | 116 | 3
  ---
  ~Ч~астотные характеристики |  | 0 | 118 | 3
  ~К~алькулятор | Ctrl+F4 | 6100 | 117 | 3
~Г~рафики
  С~в~ойства |  | 0 | 206 | 3
  ~Т~ип вывода |  | 0 | 201 | 3
  Тип ~м~асштабирования |  | 0 | 200 | 3
  Показывать ~о~си координат |  | 0 | 203 | 3
  Соразмерность о~с~ей |  | 0 | 212 | 3
  ~Л~егенда |  | 0 | 211 | 3
  Надписи | F4 | 3e00 | 10005 | 3
  ---
  Вывод в ~ф~айл |  | 0 | 210 | 3
  Вывод в CSV-фа~й~л |  | 0 | 213 | 3
~О~кна
  ~У~брать | Alt+F3 | 6a00 | 4 | 3
  ~Д~вижение/Размер | Ctrl+F5 | 6200 | 6 | 3
  ~С~ледующее | F6 | 4000 | 7 | 3
  ~П~редыдущее | Shift+F6 | 5900 | 8 | 3
  ~Р~аскрыть | F5 | 3f00 | 5 | 3
  С~т~опочкой |  | 0 | 26 | 3
  Ч~е~репицей |  | 0 | 25 | 3
  ---
  П~е~рерисовать | Alt+F5 | 6c00 | 105 | 3
~Н~астройки
  ~Э~кран |  | 0 | 10102 | 3
  ~Я~зык |  | 0 | 10106 | 3
  Р~у~сификатор |  | 0 | 10120 | 3
  ~2~-я страница |  | 0 | 104 | 3
  ~П~ринтер |  | 0 | 10110 | 3
  ~З~агрузить |  | 0 | 10112 | 3
  ~С~охранить |  | 0 | 10111 | 3
~С~правка
  ~С~правочная система | F1 | 3b00 | 9 | 3
  ~Ч~асто задаваемые вопросы |  | 0 | 10006 | 3
  ~Л~ицензионное соглашение |  | 0 | 10007 | 3
  ~О~ программе |  | 0 | 10008 | 3
)");
}

// Prints each definition as its range of help contexts followed by its items. An invisible item
// shows no label, but its key and command are still printed, so a shortcut that works without
// being displayed is checked too.
std::string dumpStatus(Language language) {
  std::ostringstream out;
  for (const StatusDefSpec& def : statusLineTable()) {
    out << def.minContext << ".." << def.maxContext << "\n";
    for (const StatusItemSpec& item : def.items) {
      std::string text = cp866ToUtf8(item.text(language));
      out << "  " << (item.visible() ? "\"" + text + "\"" : "(invisible)") << " | "
          << describe(item.key) << " | " << item.command << "\n";
    }
  }
  return out.str();
}

// The arrow glyphs are the font's codes 24..27, which stay single bytes.
TEST(StatusTable, EnglishDefinitions) {
  // The ranges overlap, so their order is part of what is checked: 2..2 and 31..31 stand before
  // 2..255, and 0..4095 comes after them for the contexts they leave. An item without a key has an
  // empty middle column.
  EXPECT_EQ(dumpStatus(Language::English),
            "1..1\n"
            "  \"~\x18\x19\x1a\x1b~ Move\" |  | 0\n"
            "  \"~Shift-\x18\x19\x1a\x1b~ Resize\" |  | 0\n"
            "  \"~ESC~ Cancel\" |  | 0\n"
            "  \"~Enter~ Done\" |  | 0\n"
            "2..2\n"
            "  \"~Alt+F1~ Previous Help\" | Alt+F1 | 28\n"
            "  \"~ESC~ Exit Help\" |  | 11\n"
            "  \"~\x18\x19\x1a\x1b~ Scroll\" |  | 0\n"
            "  \"~Enter~ Show topic\" |  | 10\n"
            "  (invisible) | Ctrl+F5 | 6\n"
            "  (invisible) | F5 | 5\n"
            "  (invisible) | Ctrl+P | 123\n"
            "  (invisible) | F1 | 9\n"
            "31..31\n"
            "  \"~F1~ Help\" | F1 | 9\n"
            "  \"~Ctrl+P~ Print\" | Ctrl+P | 123\n"
            "  (invisible) | Ctrl+F4 | 117\n"
            "  \"~F4~ Marks\" | F4 | 10005\n"
            "  \"~F5~ Zoom\" | F5 | 5\n"
            "  \"~F8~ Stop\" | F8 | 116\n"
            "  \"~F9~ Continue\" | F9 | 115\n"
            "  (invisible) | Alt+F1 | 28\n"
            "2..255\n"
            "  \"~F1~ Help\" | F1 | 9\n"
            "  \"~Ctrl+P~ Print\" | Ctrl+P | 123\n"
            "  (invisible) | Ctrl+F4 | 117\n"
            "  \"~F6~ Next Win\" | F6 | 7\n"
            "  \"~F8~ Stop\" | F8 | 116\n"
            "  \"~F9~ Run\" | F9 | 115\n"
            "  \"~F4~ Marks\" | F4 | 10005\n"
            "  \"~F10~ Menu\" | F10 | 3\n"
            "  (invisible) | Alt+F1 | 28\n"
            "0..4095\n"
            "  \"~ESC~ Cancel dialog\" |  | 11\n"
            "  \"~Enter~ Ok, done\" |  | 10\n"
            "  (invisible) | Ctrl+F5 | 6\n"
            "  (invisible) | F5 | 5\n"
            "  (invisible) | F10 | 3\n"
            "  (invisible) | Ctrl+P | 123\n"
            "  (invisible) | Ctrl+F4 | 117\n"
            "  (invisible) | F1 | 9\n"
            "  (invisible) | Alt+F1 | 28\n"
            "4096..4096\n"
            "  \"~ESC~ -  Прерывание печати\" | Esc | 12\n");
}

TEST(StatusTable, RussianLabels) {
  // The labels are looked for anywhere in the dump, so this part does not depend on their order.
  // Where a label occurs twice, the key and command columns are included to tell the two apart:
  // "~ESC~ Отменить" has command 0 in one definition and 11 in another, and "~Enter~ Готово" has 0
  // and 10.
  const std::string dump = dumpStatus(Language::Russian);
  for (const char* text :
       {"\"~\x18\x19\x1a\x1b~ Движение\"", "\"~Shift-\x18\x19\x1a\x1b~ Размеры\"",
        "\"~ESC~ Отменить\" |  | 0", "\"~Enter~ Готово\" |  | 0",
        "\"~Alt+F1~ Предыдущая справка\"", "\"~ESC~ Выход\" |  | 11",
        "\"~\x18\x19\x1a\x1b~ Листание\"", "\"~Enter~ Смотреть ссылку\"", "\"~F1~ Справка\"",
        "\"~Ctrl+P~ Печать\"", "\"~F4~ Надписи\"", "\"~F5~ Масштаб\"", "\"~F8~ Стоп\"",
        "\"~F9~ Продолжить\"", "\"~F6~ Окна\"", "\"~F9~ Старт\"", "\"~F10~ Меню\"",
        "\"~ESC~ Отменить\" |  | 11", "\"~Enter~ Готово\" |  | 10",
        "\"~ESC~ -  Прерывание печати\" | Esc | 12"}) {
    EXPECT_NE(dump.find(text), std::string::npos) << text;
  }
  // Same items in the same places in both languages.
  std::string english = dumpStatus(Language::English);
  // A definition and an item each take one line, so the number of newlines is the number of
  // definitions plus the number of items.
  EXPECT_EQ(std::count(dump.begin(), dump.end(), '\n'),
            std::count(english.begin(), english.end(), '\n'));
}

TEST(MenuBar, BuiltFromTheTable) {
  const TMenu bar = buildMenuBar(Language::English);
  ASSERT_EQ(bar.items.size(), 6u);
  EXPECT_EQ(bar.items[0].name, "~F~ile");
  ASSERT_TRUE(bar.items[0].subMenu);
  // The 11 entries include the two separators. The first of them follows seven commands and so has
  // index 7.
  EXPECT_EQ(bar.items[0].subMenu->items.size(), 11u);
  EXPECT_TRUE(bar.items[0].subMenu->items[7].isSeparator());
  // The search starts at the bar but has to go down into the submenus, since Exit is an item of
  // the File menu and not of the bar itself.
  const TMenuItem* exit = findHotKey(bar, 0x2D00);  // Alt+X
  // ASSERT rather than EXPECT, because the lines below follow the pointer and a null one would
  // crash the whole test program.
  ASSERT_NE(exit, nullptr);
  EXPECT_EQ(exit->command, cmQuit);
  EXPECT_EQ(exit->keyText, "Alt+X");
  EXPECT_EQ(exit->helpCtx, 3);
  const TMenuItem* calculator = findHotKey(bar, 0x6100);  // Ctrl+F4
  ASSERT_NE(calculator, nullptr);
  EXPECT_EQ(calculator->command, cmCalculator);
}

// Alt with a Cyrillic letter finds the menu whose hot letter is on that key.
TEST(MenuBar, HotLettersThroughTheKeyboardLayout) {
  auto fold = [](unsigned char c) { return HotKeyLetter(c); };
  // Turns one UTF-8 letter into its single CP866 byte. The cast to unsigned char keeps Cyrillic
  // codes, which lie above 127, from becoming negative where char is signed.
  auto letter = [](const char* utf8) { return static_cast<unsigned char>(utf8ToCp866(utf8)[0]); };
  const TMenu russian = buildMenuBar(Language::Russian);
  const TMenu english = buildMenuBar(Language::English);
  EXPECT_EQ(findHotLetter(russian, letter("Ф"), fold), 0);  // ~Ф~айл
  // The Latin letter finds the Russian menu as well: A and Ф share a key, so both lead to index 0.
  EXPECT_EQ(findHotLetter(russian, 'a', fold), 0);
  // A lower-case letter has to match the capital in the menu name. The result is a position in the
  // bar counted from 0, so the fifth menu gives 4.
  EXPECT_EQ(findHotLetter(russian, letter("н"), fold), 4);  // ~Н~астройки
  EXPECT_EQ(findHotLetter(english, letter("щ"), fold), 4);  // щ is on the key of ~O~ptions
  // Ф is on the A key, and none of the English menus has A as its hot letter (they use F, M, G, W,
  // O and H), hence -1.
  EXPECT_EQ(findHotLetter(english, letter("Ф"), fold), -1);
  // Index 5 is the Help menu. The same key that finds nothing in the bar finds an item here, so
  // the result depends on the menu that is searched.
  const TMenu& help = *english.items[5].subMenu;
  EXPECT_EQ(findHotLetter(help, letter("ф"), fold), 3);  // ~A~bout
}

// BIOS key codes of the hot keys the tables name.
TEST(KeySpecs, KeyCodes) {
  using Mod = KeySpec::Modifier;
  struct Row {
    KeySpec key;
    std::uint16_t code;
  };
  // The high byte is the scan code and the low byte the character, which is 0 for function keys
  // and Alt combinations. Ctrl+P is scan code 0x19 with the control character 0x10, the letter P
  // (0x50) with its upper bits cleared. A missing key gives 0.
  const Row rows[] = {{KeySpec::f(1), 0x3B00},          {KeySpec::f(10), 0x4400},
                      {KeySpec::f(6, Mod::Shift), 0x5900}, {KeySpec::f(4, Mod::Ctrl), 0x6100},
                      {KeySpec::f(5, Mod::Ctrl), 0x6200},  {KeySpec::f(1, Mod::Alt), 0x6800},
                      {KeySpec::f(3, Mod::Alt), 0x6A00},   {KeySpec::f(5, Mod::Alt), 0x6C00},
                      {KeySpec::alt('X'), 0x2D00},         {KeySpec::ctrl('P'), 0x1910},
                      {KeySpec::escape(), 0x011B},         {KeySpec::none(), 0}};
  for (const Row& row : rows) EXPECT_EQ(keyCodeOf(row.key), row.code) << describe(row.key);
}

TEST(StatusTable, DefinitionChosenByHelpContext) {
  const std::vector<TStatusDef> table = buildStatusLine(Language::English);
  struct Row {
    int context;
    int definition;
  };
  // The expected index is the position in the table of the first range that holds the context.
  // Context 2 lies in 2..2, 2..255 and 0..4095 and gives 1, while 0 lies only in 0..4095 and gives
  // 4. The pairs 255 and 256, and 4095 and 4097, check both sides of the range ends; beyond the
  // last range the answer is -1.
  for (Row row : {Row{0, 4}, Row{1, 0}, Row{2, 1}, Row{hcApplication, 3}, Row{30, 3},
                  Row{hcGraphWindow, 2}, Row{255, 3}, Row{256, 4}, Row{4095, 4}, Row{hcPrinting, 5},
                  Row{4097, -1}}) {
    EXPECT_EQ(TStatusLine::definitionFor(table, row.context), row.definition) << row.context;
  }
}

}  // namespace
}  // namespace velmo
