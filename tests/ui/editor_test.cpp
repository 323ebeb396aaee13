// Editor windows through the event loop: typing, clipboard, undo, find and
// replace, saving with a backup, and the question on closing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/file_dialog.h"

namespace velmo {
namespace {

using test::UiHarness;

// Binary mode keeps \r\n and bytes above 127 as given. The temporary stream closes at the end of
// the statement, so the file is complete when an editor opens it.
void writeFile(const std::filesystem::path& p, const std::string& bytes) {
  std::ofstream(p, std::ios::binary) << bytes;
}

// Fills the whole desktop with an editor window; an empty name gives an untitled one. The window
// passes to the program, and the pointer returned is for looking at it. The cast relies on
// insertWindow returning the window it was given.
TEditWindow* openEditor(UiHarness& h, const std::string& name) {
  auto w = std::make_unique<TEditWindow>(h.program.desktop()->getExtent(), name,
                                         h.program.desktop()->lowestFreeNumber());
  return static_cast<TEditWindow*>(h.program.insertWindow(std::move(w)));
}

TEST(Editor, TypeSaveKeepsABackupAndTheLineEnds) {
  test::TempDir dir;
  const auto path = dir / "SERVO.MOD";
  writeFile(path, "K = 1;\r\nFOR\r\n");
  UiHarness h;
  TEditWindow* w = openEditor(h, path.string());
  EXPECT_EQ(w->title(), path.string());
  EXPECT_EQ(w->number(), 1);
  h.key(key::kCtrlEnd);
  h.type("next");
  h.key(key::kF2);  // bound by the menu bar to cmSave
  h.run();
  EXPECT_FALSE(w->editor()->modified());
  // The buffer holds lines split by \n alone, so the \r\n pairs must be put back on saving, and no
  // line end is added after the last line. The backup has the bytes from before the save.
  EXPECT_EQ(test::readFileText(path), "K = 1;\r\nFOR\r\nnext");
  EXPECT_EQ(test::readFileText(dir / "SERVO.BAK"), "K = 1;\r\nFOR\r\n");
}

// A UTF-8 file is edited in code page 866 and saved in UTF-8 again (with
// its byte-order mark when it had one); a code page 866 file stays one.
TEST(Editor, SavingKeepsTheFileEncoding) {
  struct Case {
    const char* what;
    std::string before;
    std::string after;
  };
  // One typed byte, 0xEF, has to reach the disk as the two bytes of я in the UTF-8 files and
  // unchanged in the third. That file cannot pass as UTF-8, since 0xAC never begins a character
  // there. The second case also has bare \n line ends, which must not grow a \r.
  const Case cases[] = {
      {"UTF-8", "{ модель }\r\nK = 1;\r\n", "{ модель }\r\nK = 1;\r\nя"},
      {"UTF-8 with its mark", "\xEF\xBB\xBF{ ы }\n", "\xEF\xBB\xBF{ ы }\nя"},
      {"code page 866", "{ \xAC\xAE\xA4\xA5\xAB\xEC }\r\n", "{ \xAC\xAE\xA4\xA5\xAB\xEC }\r\n\xEF"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const auto path = dir / "U.MOD";
    writeFile(path, c.before);
    UiHarness h;
    TEditWindow* w = openEditor(h, path.string());
    h.key(key::kCtrlEnd);
    h.type("\xEF");  // я in code page 866
    h.key(key::kF2);
    h.run();
    EXPECT_FALSE(w->editor()->modified());
    EXPECT_EQ(test::readFileText(path), c.after);
    EXPECT_EQ(test::readFileText(dir / "U.BAK"), c.before);
  }
}

// Characters code page 866 lacks cannot be kept: the editor says so when
// it opens the file.
TEST(Editor, AUtf8FileWithCharactersItCannotShowIsOpenedWithAWarning) {
  test::TempDir dir;
  const auto path = dir / "E.MOD";
  writeFile(path, "x = 1;\r\n{ 5 € и ✓ }\r\n");
  UiHarness h;
  TEditWindow* w = openEditor(h, path.string());
  // Lines and columns count from 1, and columns count characters, not bytes: in "{ 5 €" the euro
  // sign is the fifth. The Cyrillic letter has a code page 866 form, so only two characters are
  // reported.
  EXPECT_EQ(w->editor()->loadError(),
            "2 character(s) without a code page 866 form, the first U+20AC at line 2, column 5, show as ? and are "
            "saved as ?");
  EXPECT_EQ(w->editor()->buffer().text(), "x = 1;\n{ 5 ? \xA8 ? }\n");
}

TEST(Editor, ClipboardSelectionAndUndo) {
  UiHarness h;
  TEditWindow* w = openEditor(h, "");
  EXPECT_EQ(w->title(), "Untitled");
  h.type("abc");
  h.key(key::kHome);
  h.key(key::kRight, shift::kLeftShift);
  h.key(key::kRight, shift::kLeftShift);
  h.key(key::kCtrlIns);   // copy "ab"
  h.key(key::kEnd);
  h.key(key::kShiftIns);  // paste
  h.key(key::kHome);
  h.key(key::kRight, shift::kLeftShift);
  h.key(key::kShiftDel);  // cut "a"
  h.run();
  // Pasting "ab" at the end of "abc" gives "abcab"; cutting the first "a" leaves "bcab". The cut
  // also replaces "ab" on the clipboard.
  EXPECT_EQ(w->editor()->buffer().text(), "bcab");
  EXPECT_EQ(h.program.clipboard(), "a");
  UiHarness u;
  TEditWindow* v = openEditor(u, "");
  u.type("one");
  u.key(key::kEnter);
  u.type("two");
  u.key(key::kAltBackspace);  // takes back "two"
  u.run();
  // The typed word is one undo step and the Enter before it another, so the line break stays.
  EXPECT_EQ(v->editor()->buffer().text(), "one\n");
}

TEST(Editor, FindAndReplaceThroughTheirDialogs) {
  UiHarness h;
  TEditWindow* w = openEditor(h, "");
  w->editor()->buffer().setText("k1 := 2; K1 := k1 + k12");
  // The test menu has no item for replacing, so the command is put in directly. The dialog it
  // opens then reads the queued keys.
  h.program.putEvent(TEvent::command(cmReplace));
  h.type("k1");
  h.key(key::kTab);
  h.type("gain");
  h.key(key::kTab);
  h.key(key::kSpace);           // case sensitive
  h.key(key::altLetter('W'));   // whole words
  h.key(key::altLetter('A'));   // replace all
  h.key(key::kEnter);
  h.run();
  // "K1" fails on case and "k12" on whole words, so only two of the four places change.
  EXPECT_EQ(w->editor()->buffer().text(), "gain := 2; K1 := gain + k12");

  UiHarness f;
  TEditWindow* e = openEditor(f, "");
  e->editor()->buffer().setText("alpha\nbeta\ngamma a");
  f.key(key::ctrlLetter('Q'));
  f.key(key::ctrlLetter('F'));  // Ctrl+Q F
  f.type("A");
  f.key(key::kEnter);
  // The first search finds the "a" at offset 0, as case is ignored by default. Repeating it must
  // move past that match to offset 4 instead of finding it again.
  f.key(key::ctrlLetter('L'));  // again: the next one
  f.run();
  EXPECT_EQ(e->editor()->buffer().selectedText(), "a");
  EXPECT_EQ(e->editor()->buffer().selectionStart(), 4u);  // "alph|a"
  UiHarness n;
  TEditWindow* m = openEditor(n, "");
  m->editor()->buffer().setText("alpha");
  std::string told;
  // The hook notes the title of whichever window is modal while the loop waits. The idle step is
  // queued right after the failing search, so that the message box is up when the hook looks.
  n.program.onIdle = [&] {
    if (auto* w = dynamic_cast<TWindow*>(n.program.modalView())) told = w->title();
  };
  n.key(key::ctrlLetter('F'));
  n.type("zeta");
  n.key(key::kEnter);
  n.idleOnce();
  n.key(key::kEnter);  // the box that says it was not found
  n.run();
  EXPECT_EQ(told, " Information");
  EXPECT_FALSE(m->editor()->buffer().hasSelection());
}

TEST(Editor, ClosingAModifiedTextAsksFirst) {
  test::TempDir dir;
  const auto path = dir / "A.MOD";
  writeFile(path, "x\n");
  struct Case {
    std::uint16_t answer;
    bool closed;
    std::string onDisk;
  };
  // The typed "y" goes in front of the "x", so only the answer Yes leaves "yx" on disk. Alt+F3 is
  // bound to cmClose by the menu bar, and the third key answers the question.
  const std::vector<Case> cases = {
      {key::kEsc, false, "x\n"},            // Cancel: stays open
      {'n', true, "x\n"},                   // No: closes, file unchanged
      {'y', true, "yx\n"},                  // Yes: saves, then closes
  };
  for (const auto& c : cases) {
    // The file is written afresh for each case, so that a case that saves cannot change what
    // another one opens.
    writeFile(path, "x\n");
    UiHarness h;
    openEditor(h, path.string());
    h.type("y");
    h.key(key::altFKey(3));
    h.key(c.answer);
    h.run();
    // The program's own end asks too: only the Cancel case is still open then,
    // and with no input left that question is cancelled.
    EXPECT_EQ(h.program.desktop()->windows().empty(), c.closed) << int(c.answer);
    EXPECT_EQ(test::readFileText(path), c.onDisk);
  }
}

TEST(Editor, DisabledEditorIgnoresKeysAndTheCursorCanBeMoved) {
  UiHarness h;
  TEditWindow* w = openEditor(h, "");
  TFileEditor* ed = w->editor();
  ed->buffer().setText("line0\nline1\nline2 is longer");
  ed->setEnabled(false);
  h.type("zz");
  h.run();
  // The run has used up both keys by now, so the unchanged text means they were ignored and are
  // not still waiting in the queue.
  EXPECT_EQ(ed->buffer().text(), "line0\nline1\nline2 is longer");
  EXPECT_TRUE(ed->valid(cmClose));  // unmodified
  ed->setEnabled(true);
  // Line and column count from 0, so this is offset 18, after "line2 ": two lines of six
  // characters with their \n, and six more.
  ed->moveCursorTo(2, 6);
  EXPECT_EQ(ed->buffer().cursorLine(), 2);
  EXPECT_EQ(ed->buffer().cursorColumn(), 6);
  ed->moveCursorTo(9, 99);  // limited to the text
  EXPECT_EQ(ed->buffer().cursor(), ed->buffer().text().size());
  ed->hideCursor();
  EXPECT_FALSE(ed->getState(sfCursorVis));
  ed->showCursor();
  EXPECT_TRUE(ed->getState(sfCursorVis));
  EXPECT_EQ(ed->getHelpCtx(), hcEditor);
}

TEST(Editor, OpeningFollowsTheCurrentWindow) {
  UiHarness h;
  TEditWindow* first = openEditorWindow(h.program, "");
  EXPECT_EQ(first->getBounds(), h.program.desktop()->getExtent());
  first->locate(TRect(10, 10, 300, 200));
  TEditWindow* second = openEditorWindow(h.program, "", 7);
  // The new window is the current one moved by 8 across and 15 down, at the same size of 290 by
  // 190.
  EXPECT_EQ(second->getBounds(), TRect(18, 25, 308, 215));
  EXPECT_EQ(second->number(), 2);
  EXPECT_EQ(second->getHelpCtx(), 7);
  EXPECT_EQ(h.program.desktop()->currentWindow(), second);
  test::TempDir dir;
  std::filesystem::create_directory(dir / "A.MOD");  // a directory cannot be read as a text
  // The error box runs inside openEditorWindow, so its input must be queued, and the hook set,
  // before the call. The idle step gives the hook its look at the box, and Enter closes it.
  h.idleOnce();
  h.key(key::kEnter);
  h.quit();
  std::string reported;
  h.program.onIdle = [&] {
    if (auto* w = dynamic_cast<TWindow*>(h.program.modalView())) reported = w->title();
  };
  TEditWindow* bad = openEditorWindow(h.program, (dir / "A.MOD").string());
  EXPECT_EQ(reported, "~ Error ");
  // A window is returned even when the file could not be read; loadError is what tells the two
  // cases apart.
  EXPECT_FALSE(bad->editor()->loadError().empty());
}

TEST(Editor, MouseSelects) {
  UiHarness h;
  TEditWindow* w = openEditor(h, "");
  w->editor()->buffer().setText("alpha beta\ngamma");
  // Columns are 8 pixels wide: 6 * 8 + 2 falls inside the "b" of "beta". The drag ends four
  // columns on and 10 pixels lower, in "gamma", whose end at column 5 limits the selection.
  const TPoint start = w->editor()->makeGlobal({6 * 8 + 2, 2});
  h.drag(start, start + TPoint{4 * 8, 10});  // to column 10 of the next line: past its end
  h.run();
  EXPECT_EQ(w->editor()->buffer().selectedText(), "beta\ngamma");
}

TEST(Editor, SaveAsThroughTheFileDialog) {
  test::TempDir dir;
  UiHarness h;
  TEditWindow* w = openEditor(h, "");
  h.type("text");
  // Alt+F opens the File menu and "a" is the hot letter of its Save as item; the path is then
  // typed into the dialog's name field.
  h.key(key::altLetter('F'));
  h.type("a");
  h.type((dir / "NEW.MOD").string());
  h.key(key::kEnter);
  h.run();
  EXPECT_EQ(test::readFileText(dir / "NEW.MOD"), "text");
  EXPECT_EQ(w->title(), (dir / "NEW.MOD").string());
}

TEST(FileDialog, MasksAndListing) {
  struct Case {
    const char* name;
    const char* mask;
    bool match;
  };
  // Case is ignored, "*.*" also takes a name without a dot, and "?" stands for exactly one
  // character, so "AB" does not fit it.
  for (const Case& c : {Case{"SERVO.MOD", "*.MOD", true}, Case{"servo.mod", "*.MOD", true},
                        Case{"SERVO.GR1", "*.GR*", true}, Case{"SERVO.PRO", "*.MOD", false},
                        Case{"README", "*.*", true}, Case{"A.GR1", "?.GR?", true},
                        Case{"AB.GR1", "?.GR?", false}})
    EXPECT_EQ(matchesMask(c.name, c.mask), c.match) << c.name << " " << c.mask;
  test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  writeFile(dir / "B.MOD", "");
  writeFile(dir / "A.MOD", "");
  writeFile(dir / "C.PRO", "");
  const std::string sep(1, static_cast<char>(std::filesystem::path::preferred_separator));
  // Directories come first, with a separator at the end, and are listed whatever the mask says.
  // The matching files follow by name, although B.MOD was created before A.MOD.
  EXPECT_EQ(listDirectory(dir.path(), "*.MOD"),
            (std::vector<std::string>{".." + sep, "sub" + sep, "A.MOD", "B.MOD"}));
}

TEST(FileDialog, ChoosesByListAndByTypedNames) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "sub");
  writeFile(dir / "sub" / "M.MOD", "");
  writeFile(dir / "TOP.MOD", "");
  UiHarness h;
  h.key(key::kTab);    // to the list: "..", "sub", "TOP.MOD"
  // The list starts on "..", so one Down reaches "sub". The same holds after entering it, where
  // the next Down reaches "M.MOD".
  h.key(key::kDown);
  h.key(key::kEnter);  // into sub
  h.key(key::kDown);   // "M.MOD"
  h.key(key::kEnter);
  h.quit();
  const auto chosen = fileDialog(h.program, "Select file to edit", (dir / "*.MOD").string());
  ASSERT_TRUE(chosen);
  // The expected path is made canonical because the dialog returns a resolved one, which differs
  // from dir if the temporary directory lies behind a symbolic link.
  EXPECT_EQ(std::filesystem::path(*chosen), std::filesystem::weakly_canonical(dir / "sub" / "M.MOD"));
  UiHarness t;
  t.type("*.PRO");   // a new mask lists again and stays
  t.key(key::kEnter);
  t.type("NEW.MOD");  // a name that does not exist yet is fine (a new file)
  t.key(key::kEnter);
  t.quit();
  const auto typed = fileDialog(t.program, "Select", (dir / "*.MOD").string());
  ASSERT_TRUE(typed);
  EXPECT_EQ(std::filesystem::path(*typed).filename(), "NEW.MOD");
  UiHarness c;
  c.key(key::kEsc);
  c.quit();
  EXPECT_FALSE(fileDialog(c.program, "Select", (dir / "*.MOD").string()));
}

TEST(FileDialog, ChangeDirectory) {
  test::TempDir dir;
  std::filesystem::create_directory(dir / "work");
  // The current directory belongs to the whole process, so it is put back at the end for the tests
  // that follow. The checks use EXPECT, which carries on after a failure and so still reaches that
  // line.
  const auto before = std::filesystem::current_path();
  UiHarness h;
  h.type((dir / "work").string());
  h.key(key::kEnter);
  h.quit();
  EXPECT_TRUE(changeDirDialog(h.program));
  EXPECT_EQ(std::filesystem::current_path(), std::filesystem::weakly_canonical(dir / "work"));
  UiHarness bad;
  bad.type((dir / "missing").string());
  bad.key(key::kEnter);  // refused with a message
  bad.key(key::kEnter);  // its OK
  // A refused directory leaves the dialog open, so Esc is needed to end it, and the result is then
  // false.
  bad.key(key::kEsc);
  bad.quit();
  EXPECT_FALSE(changeDirDialog(bad.program));
  std::filesystem::current_path(before);
}

}  // namespace
}  // namespace velmo
