// The text viewer: line expansion, opening (and refusing) files, scrolling
// and the two fonts, colour codes on the screen, reloading on the
// broadcasts, closing, printing and the memory budget.

#include <gtest/gtest.h>

#include <fstream>
#include <set>

#include "ui/toolkit/text_printing.h"
#include "ui/toolkit/text_viewer_lines.h"
#include "ui/toolkit/text_viewer_window.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"
#include "tests/support/ui_harness.h"
#include "ui/platform/canvas.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

using test::TempDir;
using test::UiHarness;

void writeFile(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

// Drops the colours, so that tests of the layout can compare plain strings.
std::string shown(const std::vector<ViewerCell>& cells) {
  std::string s;
  for (const ViewerCell& c : cells) s += c.ch;
  return s;
}

TEST(ViewerLines, TabsAdvanceToTheNextEvenColumn) {
  // In "a\tb" the tab stands in column 1 and fills one blank up to column 2. In "ab\tc" it stands
  // in column 2, already even, and still moves on to column 4.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"a\tb", "a b"}, {"\tx", "  x"}, {"ab\tc", "ab  c"}, {"\t\t", "    "}, {"", ""}};
  for (const auto& [line, expected] : cases) {
    std::uint8_t colour = 14;
    EXPECT_EQ(shown(expandViewerLine(line, false, 14, colour)), expected) << line;
    EXPECT_EQ(expandedWidth(line, false), static_cast<int>(expected.size()));
  }
}

TEST(ViewerLines, ColourCodesSwitchAndCarryOverLines) {
  // A zero byte and the byte after it form a colour code: 4 selects colour 4, and 0 returns to the
  // default 14. The last zero has nothing after it and shows nothing. The zeros are added as
  // single characters because a string literal would be cut at the first one.
  const std::string line = std::string("a") + '\0' + '\x04' + "b\t" + '\0' + '\0' + "c" + '\0';
  std::uint8_t colour = 14;
  const auto cells = expandViewerLine(line, true, 14, colour);
  EXPECT_EQ(cells, (std::vector<ViewerCell>{{'a', 14}, {'b', 4}, {' ', 4}, {' ', 4}, {'c', 14}}));
  // Codes take no column: a and b fill columns 0 and 1, the tab runs from 2 to 4, and c makes 5.
  // Read as plain characters, the same bytes put the tab in column 4, which it leaves for 6, and
  // four more characters make 10.
  EXPECT_EQ(expandedWidth(line, true), 5);
  // Without colour codes the codes are characters like any other.
  EXPECT_EQ(expandedWidth(line, false), 10);

  const std::vector<std::string> lines = {std::string("x") + '\0' + '\x0C', "plain", "y"};
  // The second argument is how many lines come before the one to be drawn. None leaves the
  // default, two have passed the switch to 12 in the first line, and 99 stops at the end of the
  // list.
  EXPECT_EQ(colourAfterLines(lines, 0, 14), 14);
  EXPECT_EQ(colourAfterLines(lines, 2, 14), 12);
  EXPECT_EQ(colourAfterLines(lines, 99, 14), 12);
}

// A temporary directory, a program and a log of the message boxes it shows. The directory is
// declared before the program, so it is removed only after the program and its windows are gone.
// The idle callback holds a pointer to the fixture, which must therefore stay where it was built.
struct ViewerFixture {
  TempDir dir;
  UiHarness h;
  // The message boxes shown, by their texts.
  std::vector<std::string> boxes;

  ViewerFixture() {
    // A box stays modal over several idle passes; remembering the last window seen records it
    // once. A box is noticed only when an idle pass occurs while it is up, so tests expecting one
    // queue idleOnce() before the key that closes it.
    h.program.onIdle = [this, last = static_cast<const TView*>(nullptr)]() mutable {
      auto* w = dynamic_cast<TWindow*>(h.program.modalView());
      if (!w || w == last) return;
      last = w;
      for (const auto& v : w->subviews())
        if (auto* t = dynamic_cast<TStaticText*>(v.get())) boxes.push_back(t->text());
    };
  }
  TTextViewerWindow* open(const std::string& name, std::uint8_t options = 0,
                          TextViewerServices services = {}, int width = 8) {
    // The frame and the scroll bar are added to the width so that exactly 320 pixels remain for
    // text: 40 columns of 8 pixels or 80 of 4.
    return OpenTextViewer(h.program, TRect(0, 0, 320 + 2 * kFrameWidth + kScrollBarWidth, 200),
                          (dir / name).string(), width, 10, options, services);
  }
};

TEST(TextViewer, AMissingFileIsReportedAndGivesNoWindow) {
  for (Language language : {Language::English, Language::Russian}) {
    // The second name exists but is a directory, which must be refused just as a missing file is.
    for (const char* name : {"absent.txt", "folder"}) {
      ViewerFixture f;
      std::filesystem::create_directory(f.dir / "folder");
      f.h.language = language;
      // The box runs its own loop inside open(), so its input has to be queued beforehand: one
      // idle pass to record the box, then Enter to close it.
      f.h.idleOnce();
      f.h.key(key::kEnter);
      EXPECT_EQ(f.open(name), nullptr);
      EXPECT_TRUE(f.h.program.desktop()->windows().empty());
      ASSERT_EQ(f.boxes.size(), 1u);
      const std::string head = language == Language::English ? "Cannot open file ~" : "Не могу открыть файл ~";
      EXPECT_EQ(cp866ToUtf8(f.boxes[0]), "\x03" + head + (f.dir / name).string());
    }
  }
}

TEST(TextViewer, OpensANumberedWindowTitledWithTheFile) {
  ViewerFixture f;
  writeFile(f.dir / "empty.txt", "");
  writeFile(f.dir / "two.txt", "first\r\nsecond line\n");
  f.h.addWindow(TRect(0, 0, 100, 100), "other");  // takes number 1
  TTextViewerWindow* empty = f.open("empty.txt");
  ASSERT_NE(empty, nullptr);
  EXPECT_TRUE(empty->viewer().loaded());
  EXPECT_TRUE(empty->viewer().lines().empty());
  EXPECT_EQ(empty->number(), 2);
  EXPECT_EQ(empty->title(), (f.dir / "empty.txt").string());
  TTextViewerWindow* two = f.open("two.txt");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->number(), 3);
  // The first line ends in CR LF and the second in LF; neither leaves a trace in the text, and the
  // final end adds no empty line.
  EXPECT_EQ(two->viewer().lines(), (std::vector<std::string>{"first", "second line"}));
  EXPECT_EQ(two->viewer().longestLine(), 11);
  EXPECT_EQ(f.h.program.desktop()->currentWindow(), two);
  EXPECT_TRUE(f.boxes.empty());
}

TEST(TextViewer, LongLinesAreCutAndTitlesToo) {
  ViewerFixture f;
  // The name alone has 90 characters, so the title passes its limit of 78 whatever the temporary
  // directory is called.
  const std::string name(90, 'n');
  writeFile(f.dir / name, std::string(300, 'x') + "\n");
  TTextViewerWindow* w = f.open(name);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->viewer().lines()[0].size(), 255u);
  EXPECT_EQ(w->title().size(), 78u);
}

// Text-coloured pixels of the viewer in the columns [from, to).
int inkBetween(TTextViewer& viewer, int from, int to) {
  // The viewer draws into a canvas of its own size, so the columns count from its left edge and
  // other windows cannot cover the text.
  Canvas canvas(viewer.size.x, viewer.size.y);
  viewer.draw(canvas);
  int ink = 0;
  for (int y = 0; y < canvas.height(); ++y)
    for (int x = from; x < to; ++x) ink += canvas.row(y)[x] == kViewerTextColour;
  return ink;
}

TEST(TextViewer, TheCondensedFontShowsTwiceTheColumns) {
  ViewerFixture f;
  writeFile(f.dir / "wide.txt", std::string(60, '#') + "\n");
  TTextViewerWindow* w = f.open("wide.txt");
  ASSERT_NE(w, nullptr);
  TTextViewer& v = w->viewer();
  ASSERT_EQ(v.size.x, 320);
  // Of the 60 characters, 40 fit at 8 pixels each, which leaves 20 columns to scroll. At 4 pixels
  // 80 fit, and the scroll range falls to 0.
  EXPECT_EQ(v.columns(), 40);
  TScrollBar* hBar = nullptr;
  for (const auto& sub : w->subviews())
    if (auto* bar = dynamic_cast<TScrollBar*>(sub.get()); bar && !bar->vertical()) hBar = bar;
  ASSERT_NE(hBar, nullptr);
  EXPECT_EQ(hBar->maximum(), 20);  // the line scrolls horizontally
  EXPECT_GT(inkBetween(v, 240, 320), 0);

  // The right button opens the font choice; the second item is the small font.
  const TPoint inside = v.makeGlobal({10, 10});
  // The click is given in screen coordinates, hence the conversion from a point inside the viewer.
  f.h.click(inside.x, inside.y, mouse_button::kRight);
  f.h.key(key::kDown);
  f.h.key(key::kEnter);
  f.h.run();
  EXPECT_EQ(v.charWidth(), 4);
  EXPECT_EQ(v.columns(), 80);
  EXPECT_EQ(hBar->maximum(), 0);
  EXPECT_GT(inkBetween(v, 200, 240), 0);   // the 60 characters end at 240
  EXPECT_EQ(inkBetween(v, 240, 320), 0);
}

TEST(TextViewer, AltF10ChoosesTheFontPresetToTheCurrentOne) {
  ViewerFixture f;
  writeFile(f.dir / "a.txt", "abc\n");
  TTextViewerWindow* w = f.open("a.txt", 0, {}, 4);
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->viewer().charWidth(), 4);
  // Both visits to the font choice are handled by the one run() below, so only the width left by
  // the second is checked: 8, in a window opened with 4.
  f.h.key(key::altFKey(10));
  f.h.key(key::kEnter);  // the preset item: stays condensed
  f.h.key(key::altFKey(10));
  f.h.key(key::kDown);
  f.h.key(key::kUp);
  f.h.key(key::kEnter);
  f.h.run();
  EXPECT_EQ(w->viewer().charWidth(), 8);
}

TEST(TextViewer, ArrowKeysAndScrollBarsScroll) {
  ViewerFixture f;
  std::string text;
  // 40 lines of 50 characters are larger than the view both ways, so each direction has room to
  // scroll.
  for (int i = 0; i < 40; ++i) text += std::string(50, static_cast<char>('A' + i % 26)) + "\n";
  writeFile(f.dir / "many.txt", text);
  TTextViewerWindow* w = f.open("many.txt");
  ASSERT_NE(w, nullptr);
  TTextViewer& v = w->viewer();
  const int rows = v.rows();
  f.h.key(key::kDown);
  f.h.key(key::kRight);
  f.h.key(key::kRight);
  f.h.run();
  EXPECT_EQ(v.topLine(), 1);
  EXPECT_EQ(v.leftColumn(), 2);
  v.scrollTo(1000, 1000);
  EXPECT_EQ(v.topLine(), 40 - rows);
  EXPECT_EQ(v.leftColumn(), 10);
}

TEST(TextViewer, ColourCodesDrawInTheirColours) {
  ViewerFixture f;
  // The tab puts A in column 2, at x = 16, and the code for colour 12 takes no room, so B follows
  // at x = 24. The next line starts 10 pixels lower, the line height that open() passes.
  writeFile(f.dir / "c.txt", std::string("\tA") + '\0' + '\x0C' + "B\nC\n");
  TTextViewerWindow* w = f.open("c.txt", kViewerColourCodes);
  ASSERT_NE(w, nullptr);
  Canvas canvas(w->viewer().size.x, w->viewer().size.y);
  w->viewer().draw(canvas);
  // Collects the distinct colours of one 8 by 8 character cell, so the checks do not depend on the
  // shapes of the letters.
  const auto coloursIn = [&](int x0, int y0) {
    std::set<int> colours;
    for (int y = y0; y < y0 + 8; ++y)
      for (int x = x0; x < x0 + 8; ++x) colours.insert(canvas.row(y)[x]);
    return colours;
  };
  EXPECT_EQ(coloursIn(0, 0), (std::set<int>{kViewerBackColour}));  // the tab
  EXPECT_EQ(coloursIn(16, 0), (std::set<int>{kViewerBackColour, kViewerTextColour}));  // A
  EXPECT_EQ(coloursIn(24, 0), (std::set<int>{kViewerBackColour, 12}));  // B
  EXPECT_EQ(coloursIn(0, 10), (std::set<int>{kViewerBackColour, 12}));  // C keeps the colour
}

TEST(TextViewer, ReloadsWhenItsFileIsAnnounced) {
  ViewerFixture f;
  writeFile(f.dir / "RESULT.TXT", "old\n");
  TTextViewerWindow* w = f.open("RESULT.TXT");
  TWindow* other = f.h.addWindow(TRect(0, 0, 100, 100), "other");
  ASSERT_NE(w, nullptr);
  // The file changes on disk before anything is announced, so still seeing "old" after the
  // unrelated name proves that no reload took place.
  writeFile(f.dir / "RESULT.TXT", "new\nlines\n");
  // Another file of another name changes nothing.
  const std::string unrelated = (f.dir / "other.txt").string();
  message(f.h.program.desktop(), evBroadcast, cmTextFileChanged, const_cast<std::string*>(&unrelated));
  EXPECT_EQ(w->viewer().lines(), (std::vector<std::string>{"old"}));
  // The same name in another directory with another extension is the same file.
  const std::string same = "/elsewhere/result.prn";
  message(f.h.program.desktop(), evBroadcast, cmTextFileChanged, const_cast<std::string*>(&same));
  EXPECT_EQ(w->viewer().lines(), (std::vector<std::string>{"new", "lines"}));
  // cmTextFileChanged reloads the text but leaves the other window in front; cmTextFileShow,
  // below, reloads it and also brings the viewer forward.
  EXPECT_EQ(f.h.program.desktop()->currentWindow(), other);
  writeFile(f.dir / "RESULT.TXT", "third\n");
  message(f.h.program.desktop(), evBroadcast, cmTextFileShow, const_cast<std::string*>(&same));
  EXPECT_EQ(w->viewer().lines(), (std::vector<std::string>{"third"}));
  EXPECT_EQ(f.h.program.desktop()->currentWindow(), w);
}

TEST(TextViewer, CancelClosesTheWindowOrEndsTheModalViewer) {
  {
    ViewerFixture f;
    writeFile(f.dir / "a.txt", "a\n");
    ASSERT_NE(f.open("a.txt"), nullptr);
    f.h.key(key::kEsc);
    f.h.run();
    EXPECT_TRUE(f.h.program.desktop()->windows().empty());
  }
  {
    ViewerFixture f;
    writeFile(f.dir / "a.txt", "a\n");
    std::vector<bool> modalSeen;
    // This takes the place of the fixture's own callback, so boxes are not recorded in this block.
    f.h.program.onIdle = [&] {
      modalSeen.push_back(dynamic_cast<TTextViewerWindow*>(f.h.program.modalView()) != nullptr);
    };
    // A modal viewer runs to its end inside open(), which then has no window to return. The idle
    // pass and Esc must be queued first, and the idle pass comes before Esc so that the viewer is
    // seen while modal.
    f.h.idleOnce();
    f.h.key(key::kEsc);
    EXPECT_EQ(f.open("a.txt", kViewerModal), nullptr);
    ASSERT_FALSE(modalSeen.empty());
    EXPECT_TRUE(modalSeen[0]);
    EXPECT_TRUE(f.h.program.desktop()->windows().empty());
    EXPECT_FALSE(f.h.program.inputEnded());  // Esc ended it, not the end of input
  }
}

// Prints nothing; it notes what it was asked for and reports 0. The starting values are the
// opposite of what the test expects, Delete against Keep and false against true, so a match shows
// that the viewer passed them.
class RecordingPrinter : public TextFilePrinter {
 public:
  int PrintTextFile(TProgram&, const std::string& name, PrintedFileDisposal disposal, bool showBox) override {
    printed.push_back(name);
    lastDisposal = disposal;
    lastShowBox = showBox;
    return 0;
  }
  std::vector<std::string> printed;
  PrintedFileDisposal lastDisposal = PrintedFileDisposal::Delete;
  bool lastShowBox = false;
};

TEST(TextViewer, PrintsThroughThePrinterOrSaysItCannot) {
  {
    ViewerFixture f;
    writeFile(f.dir / "p.txt", "p\n");
    ASSERT_NE(f.open("p.txt"), nullptr);
    // No printer was given to this window, so the command ends in a message box, which the idle
    // pass records and Enter closes.
    f.h.program.putEvent(TEvent::command(cmPrintTextFile));
    f.h.idleOnce();
    f.h.key(key::kEnter);
    f.h.run();
    ASSERT_EQ(f.boxes.size(), 1u);
    EXPECT_EQ(f.boxes[0], "\x03Printing is not available");
  }
  {
    ViewerFixture f;
    RecordingPrinter printer;
    writeFile(f.dir / "p.txt", "p\n");
    ASSERT_NE(f.open("p.txt", 0, {nullptr, &printer}), nullptr);
    f.h.program.putEvent(TEvent::command(cmPrintTextFile));
    f.h.run();
    EXPECT_EQ(printer.printed, (std::vector<std::string>{(f.dir / "p.txt").string()}));
    EXPECT_EQ(printer.lastDisposal, PrintedFileDisposal::Keep);
    EXPECT_TRUE(printer.lastShowBox);
    EXPECT_TRUE(f.boxes.empty());
  }
}

TEST(TextViewer, StopsReadingWhenMemoryRunsLowAndGivesItBack) {
  ViewerFixture f;
  std::string text;
  // The lines hold 12 characters each, 12000 in all, more than the budget of 10000. Reading has to
  // stop part of the way, yet the window still opens with the lines read so far.
  for (int i = 0; i < 1000; ++i) text += "line of text\n";
  writeFile(f.dir / "big.txt", text);
  // The budget is declared after the fixture and so is destroyed before it. The window charges
  // this budget, so it has to be closed, as Esc does below, while the budget still exists.
  MemoryBudget budget(10000);
  TTextViewerWindow* w = f.open("big.txt", 0, {&budget, nullptr});
  ASSERT_NE(w, nullptr);
  const std::size_t shownLines = w->viewer().lines().size();
  EXPECT_GT(shownLines, 0u);
  EXPECT_LT(shownLines, 1000u);
  EXPECT_GT(budget.used(), 0);
  f.h.key(key::kEsc);
  f.h.run();
  EXPECT_EQ(budget.used(), 0);
}

}  // namespace
}  // namespace velmo
