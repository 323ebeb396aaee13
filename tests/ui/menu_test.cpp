/*
 * Checks three searches over a TMenu: by hot key down into submenus, by hot letter, and by
 * stepping to the next item that can be chosen. Its tests share fileMenu(), whose order gives the
 * indices expected below: Load 0, Save 1, separator 2, Exit 3.
 */
#include "ui/toolkit/menu.h"

#include <gtest/gtest.h>

#include "model/core/cp866.h"

namespace velmo {
namespace {

TMenu fileMenu() {
  TMenu m;
  m.items = {menuItem("Load ~M~odel", 113, 0x3D00, "F3"), menuItem("~S~ave", 32, 0x3C00, "F2"),
             menuSeparator(), menuItem("E~x~it", 1, 0x2D00, "Alt+X")};
  return m;
}

TEST(Menu, HotKeysAreFoundInSubmenus) {
  TMenu bar;
  bar.items = {subMenu("~F~ile", fileMenu()), subMenu("~W~indow", TMenu{{menuItem("~Z~oom", 5, 0x3F00, "F5")}})};
  ASSERT_NE(findHotKey(bar, 0x2D00), nullptr);
  EXPECT_EQ(findHotKey(bar, 0x2D00)->command, 1);
  EXPECT_EQ(findHotKey(bar, 0x3F00)->command, 5);
  EXPECT_EQ(findHotKey(bar, 0x4400), nullptr);
  // Key 0 must find nothing, although the submenus and the separator are built here without any
  // key.
  EXPECT_EQ(findHotKey(bar, 0), nullptr);
}

TEST(Menu, HotLettersMatchAfterFolding) {
  auto fold = [](unsigned char c) { return foldUpper(c); };
  const TMenu m = fileMenu();
  EXPECT_EQ(findHotLetter(m, 'x', fold), 3);
  EXPECT_EQ(findHotLetter(m, 'M', fold), 0);
  EXPECT_EQ(findHotLetter(m, 'q', fold), -1);
  TMenu ru;
  ru.items = {subMenu(utf8ToCp866("~Ф~айл"), fileMenu())};
  // The application maps Cyrillic letters to the Latin letter of the same key.
  auto keyboardFold = [](unsigned char c) -> unsigned char {
    c = foldUpper(c);
    return c == static_cast<unsigned char>(utf8ToCp866("Ф")[0]) ? 'A' : c;
  };
  // The fold has to be applied to the item's letter as well as the typed one: 'a' becomes 'A', and
  // so does the menu's Ф, so they meet at index 0.
  EXPECT_EQ(findHotLetter(ru, 'a', keyboardFold), 0);
  EXPECT_EQ(findHotLetter(ru, static_cast<unsigned char>(utf8ToCp866("ф")[0]), keyboardFold), 0);
}

TEST(Menu, NavigationSkipsSeparatorsAndDisabledItems) {
  TMenu m = fileMenu();
  m.items[1].disabled = true;
  auto all = [](int) { return true; };
  EXPECT_EQ(nextSelectable(m, 0, +1, all), 3);
  EXPECT_EQ(nextSelectable(m, 3, +1, all), 0);
  EXPECT_EQ(nextSelectable(m, 0, -1, all), 3);
  auto noQuit = [](int c) { return c != 1; };
  // Item 1 is disabled, 2 is a separator and 3 is refused by the predicate, so the search wraps
  // round to its starting item.
  EXPECT_EQ(nextSelectable(m, 0, +1, noQuit), 0);
  EXPECT_FALSE(itemSelectable(m.items[2], all));
  TMenu empty;
  EXPECT_EQ(nextSelectable(empty, 0, 1, all), -1);
}

}  // namespace
}  // namespace velmo
