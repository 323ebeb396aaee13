/*
 * Builds the menu bar and status line of the test program and records what its event handler is
 * left with. Keys bound in the menus reach the program as commands, so a test can press F2 to
 * save; a command that nothing else takes ends up in commandsSeen.
 */
#include "tests/support/ui_harness.h"

namespace velmo::test {

std::unique_ptr<TMenuBar> TestProgram::initMenuBar(const TRect& bounds) {
  TMenu file;
  file.items = {menuItem("Load ~M~odel", cmOpen, key::kF3, "F3"),
                menuItem("~S~ave", cmSave, key::kF2, "F2"), menuItem("Save ~a~s", cmSaveAs),
                menuSeparator(),
                menuItem("E~x~it", cmQuit, key::altLetter('X'), "Alt+X")};
  TMenu model;
  model.items = {menuItem("~R~un", cmRunModel, key::kF9, "F9"),
                 menuItem("~H~igh", cmHigh)};
  TMenu window;
  window.items = {menuItem("~C~lose", cmClose, key::altFKey(3), "Alt+F3"),
                  menuItem("~Z~oom", cmZoom, key::kF5, "F5"),
                  menuItem("~N~ext", cmNext, key::kF6, "F6"),
                  menuItem("~T~ile", cmTile)};
  TMenu bar;
  bar.items = {subMenu("~F~ile", file), subMenu("~M~odel", model), subMenu("~W~indow", window)};
  return std::make_unique<TMenuBar>(bounds, bar);
}

std::unique_ptr<TStatusLine> TestProgram::initStatusLine(const TRect& bounds) {
  // The ranges overlap, so their order counts when the first match wins: context 31 fits the
  // second, third and fourth entry. The dialog tests also expect the catch-all range at position
  // 3.
  std::vector<TStatusDef> defs = {
      {1, 1, {{"~Arrows~ Move", 0, 0}}},
      {31, 31, {{"~F1~ Help", key::kF1, cmHelp}, {"~F9~ Continue", key::kF9, cmRunModel}}},
      {2, 255, {{"~F1~ Help", key::kF1, cmHelp}, {"~F10~ Menu", key::kF10, cmMenu},
                {"", key::ctrlFKey(5), cmResize}, {"~F9~ Run", key::kF9, cmRunModel}}},
      {0, 4095, {{"~ESC~ Cancel", 0, cmCancel}, {"", key::kF10, cmMenu}}},
  };
  return std::make_unique<TStatusLine>(bounds, std::move(defs));
}

void TestProgram::handleEvent(TEvent& event) {
  // The base class goes first, so the lists below hold only what it left in the event.
  TProgram::handleEvent(event);
  if (event.what == evCommand) {
    commandsSeen.push_back(event.message.command);
    clearEvent(event);
  } else if (event.what == evBroadcast) {
    broadcastsSeen.push_back(event.message.command);
  }
}

}  // namespace velmo::test
