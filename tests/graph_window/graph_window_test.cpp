// Graph windows driven headless through the program's event loop: the
// property menu, its dialogs and the mark labels.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <vector>

#include "graphs/graph_commands.h"
#include "graphs/window/graph_menu.h"
#include "graphs/window/graph_window.h"
#include "graphs/window/mark_label.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/events.h"
#include "ui/platform/headless_backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/window.h"
#include "graphs/graph_table.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// A program whose menu bar holds the graph menu, on the headless backend.
class GraphProgram : public TProgram {
 public:
  // buildViews() is called here and not left to the base constructor: virtual calls reach the
  // initMenuBar override below only once the base part is complete.
  GraphProgram(Backend& backend, const Language& language) : TProgram(backend, language) { buildViews(); }
  std::unique_ptr<TMenuBar> initMenuBar(const TRect& bounds) override {
    TMenu bar;
    bar.items = {GraphMenuBarItem(language())};
    return std::make_unique<TMenuBar>(bounds, bar);
  }
  // The hook runs after the base class's idle work, and only if a test has set one.
  void idle() override {
    TProgram::idle();
    if (onIdle) onIdle();
  }
  // Anything a hook captures by reference has to live until run() returns.
  std::function<void()> onIdle;
};

class GraphWindowTest : public testing::Test {
 protected:
  // Lets the event loop finish when the queued input runs out, so a headless test does not wait
  // for keys that never come.
  GraphWindowTest() { program.setEndWhenInputEnds(true); }

  // A window with a graph of `curves` curves and a few samples.
  TGraphWindow& open(int curves, std::uint8_t order) {
    auto view = std::make_unique<TGraphView>(budget, curves, order);
    for (int k = 0; k < 10; ++k) {
      std::vector<float> values;
      // Curve i rises by i + 1 per sample, so the curves differ: over the ten samples the first
      // goes from 0 to 9 and the third from 0 to 27.
      for (int i = 0; i < curves; ++i) values.push_back(static_cast<float>(k * (i + 1)));
      EXPECT_TRUE(view->AppendSample(k, values));
    }
    auto window = std::make_unique<TGraphWindow>(program.desktopBounds(), "T.GR1", 1, std::move(view));
    // The program takes ownership of the window. The reference stays good only while the window
    // remains open, and the cast holds because the object was made as a TGraphWindow just above.
    return *static_cast<TGraphWindow*>(program.insertWindow(std::move(window)));
  }
  // The low byte of the code is the character and the high byte the scan code: 0x1C0D would give
  // character 0x0D and scan code 0x1C. A plain character passed in therefore has scan code 0.
  void key(std::uint16_t code) {
    backend.queueEvent(Event::keyDown(code, static_cast<std::uint8_t>(code & 0xFF), static_cast<std::uint8_t>(code >> 8), 0));
  }
  // Goes to the program itself, not into the backend's input queue where the keys wait. The tests
  // give the command first and then queue the keys that answer its dialog.
  void command(int c) { program.putEvent(TEvent::command(c)); }
  // Queues a pause in the input, so a dialog opened by the preceding event is up, and onIdle has
  // had its turn, before the next key arrives.
  void idle() { backend.loadScript("wait idle\n"); }
  // Puts Quit behind everything queued so far and runs the loop until it gets there. Nothing
  // queued takes effect before this call, and a test may queue more and call it again on the same
  // program.
  void run() {
    Event e;
    e.kind = EventKind::Quit;
    backend.queueEvent(e);
    program.run();
  }
  // The titles of the modal windows, each once, in the order they came up.
  const std::vector<std::string>& recordModalTitles() {
    // Replaces any hook set earlier.
    program.onIdle = [this] {
      auto* box = dynamic_cast<TWindow*>(program.modalView());
      // Only the latest title is compared, so one box seen at many idles is entered once. Two
      // boxes in a row with the same title would also count as one.
      if (box && (modalTitles_.empty() || modalTitles_.back() != box->title())) modalTitles_.push_back(box->title());
    };
    // Bind the result to a reference before run() and read it afterwards; a copy taken before the
    // run would stay empty.
    return modalTitles_;
  }
  int labels(TGraphWindow& w) const {
    int n = 0;
    w.forEach([&](TView* v) { n += dynamic_cast<TMarkLabel*>(v) != nullptr; });
    return n;
  }

  // The order of these members matters. The program refers to the language and the backend, and
  // its graphs to the budget, so it is declared after them: it is built last and destroyed, with
  // its windows, while they still exist.
  MemoryBudget budget;
  Language language = Language::English;
  HeadlessBackend backend;
  GraphProgram program{backend, language};

 private:
  std::vector<std::string> modalTitles_;
};

TEST_F(GraphWindowTest, WindowShowsTheGraphAndTheRecordersNewPoints) {
  TGraphWindow& w = open(1, kOrderTime);
  program.flushScreen();
  // Counts pixels of colour index 15 in the picture last presented, so flushScreen() must come
  // before each count.
  auto whitePixels = [&] {
    const Canvas& screen = backend.presentedScreen();
    int n = 0;
    for (int y = 0; y < screen.height(); ++y) {
      for (int x = 0; x < screen.width(); ++x) n += screen.row(y)[x] == 15;
    }
    return n;
  };
  const int before = whitePixels();
  // Makes sure that a graph is on the screen at all, or the comparison at the end would mean
  // little.
  EXPECT_GT(before, 50);
  // The recorder appends a sample past the others and asks for the new points.
  ASSERT_TRUE(w.graph().AppendSample(10, std::vector<float>{20.0f}));
  // The range 0 to 20 takes in the new sample at 10 as well as the earlier ones at 0 to 9.
  w.graph().drawNewPoints(AbscissaRange{0, 20});
  program.flushScreen();
  EXPECT_NE(whitePixels(), before);
}

TEST_F(GraphWindowTest, TrackIsRefusedForOneCurve) {
  TGraphWindow& w = open(1, kOrderTime);
  command(cmGraphOrder);
  idle();
  key(key::kDown);  // Track
  key(key::kEnter);
  run();
  // A track draws one curve against another and so needs two. The refused choice leaves the mode
  // alone and does not mark the graph as modified.
  EXPECT_EQ(w.graph().OrderMode, kOrderTime);
  EXPECT_EQ(w.graph().Modified, 0);
}

TEST_F(GraphWindowTest, IzometrToTimeShowsEveryCurveAgain) {
  TGraphWindow& w = open(4, kOrderIzometr);
  // Hides the fourth curve, so the test can tell whether the change of mode brings it back.
  w.graph().Settings().CurveVisible[3] = 0;
  command(cmGraphOrder);
  idle();
  // To the first item wherever the cluster's focus starts.
  for (std::uint16_t k : {key::kUp, key::kUp, key::kDown, key::kUp}) key(k);
  key(key::kEnter);
  run();
  EXPECT_EQ(w.graph().OrderMode, kOrderTime);
  EXPECT_EQ(w.graph().Settings().CurveVisible[3], 1);
  EXPECT_EQ(w.graph().Modified, 1);
}

TEST_F(GraphWindowTest, PropertiesOfSeventeenCurvesDoNothing) {
  TGraphWindow& w = open(17, kOrderTime);
  bool dialogShown = false;
  // The result is accumulated, so a dialog seen at a single idle is remembered after it closes.
  // The idle() below gives this hook its chance before Enter could dismiss the dialog.
  program.onIdle = [&] { dialogShown = dialogShown || dynamic_cast<TDialog*>(program.modalView()) != nullptr; };
  command(cmGraphProperties);
  idle();
  key(key::kEnter);
  run();
  EXPECT_FALSE(dialogShown);
  EXPECT_EQ(w.graph().Modified, 0);
}

TEST_F(GraphWindowTest, PropertiesDialogSetsTitleAndMakesFactorsTheUsersOwn) {
  TGraphWindow& w = open(2, kOrderTime);
  program.flushScreen();  // the first picture sets the automatic factors
  // Factor arrays count curves from 1, so this is the factor the first curve was drawn with.
  const float shown = w.graph().Settings().DisplayScale[1];
  command(cmGraphProperties);
  idle();
  // The characters go to the title without any Tab, since its input has the focus when the dialog
  // opens.
  for (char c : std::string("Run 2")) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  run();
  EXPECT_EQ(w.graph().GraphTitle(), "Run 2");
  // Only the title was typed, yet confirming the dialog stores the displayed automatic factor as
  // the user's factor for that curve.
  EXPECT_EQ(w.graph().Settings().CurveScale[1], shown);
  EXPECT_EQ(w.graph().Modified, 1);
}

TEST_F(GraphWindowTest, PopupByAltF10RemembersTheChosenItem) {
  TGraphWindow& w = open(2, kOrderTime);
  key(key::altFKey(10));
  key(key::kDown);
  key(key::kDown);  // Scaling mode
  // Picks the menu item, which opens its choice dialog; the Enter further down accepts the choice
  // made there.
  key(key::kEnter);
  idle();
  key(key::kDown);
  key(key::kUp);  // common scale
  key(key::kEnter);
  run();
  // Items count from 0: two Downs from the first item reach number 2.
  EXPECT_EQ(w.graph().PopupState, 2);
  EXPECT_EQ(w.graph().Settings().ScaleSeparate, 0);
  EXPECT_EQ(w.graph().Modified, 1);
}

TEST_F(GraphWindowTest, F4ShowsOneLabelPerCurveAndF4AgainRemovesThem) {
  TGraphWindow& w = open(3, kOrderTime);
  key(key::fKey(4));
  idle();
  run();
  EXPECT_EQ(w.graph().MarksShown, 1);
  ASSERT_EQ(labels(w), 3);
  std::vector<std::uint8_t> colours;
  w.forEach([&](TView* v) {
    if (auto* l = dynamic_cast<TMarkLabel*>(v)) colours.push_back(l->colour());
  });
  // Colours are collected in the order forEach visits the views, so this fixes the order of the
  // labels as well as their colours.
  EXPECT_EQ(colours, (std::vector<std::uint8_t>{15, 14, 13}));
  // Adding the labels must leave the selection with the graph pane.
  EXPECT_TRUE(w.pane().getState(sfSelected));

  // A second run on the same program: the labels from the first are still there to be removed.
  key(key::fKey(4));
  run();
  EXPECT_EQ(w.graph().MarksShown, 0);
  EXPECT_EQ(labels(w), 0);
}

TEST_F(GraphWindowTest, ALabelGoesWithTheRightButton) {
  TGraphWindow& w = open(1, kOrderTime);
  key(key::fKey(4));
  run();
  ASSERT_EQ(labels(w), 1);
  TView* label = nullptr;
  w.forEach([&](TView* v) {
    if (dynamic_cast<TMarkLabel*>(v)) label = v;
  });
  // Mouse events carry screen coordinates, so a point inside the label is converted from the
  // label's own.
  const TPoint at = label->makeGlobal(TPoint{2, 2});
  // The button is given twice, as the one held and as the one that changed; on release nothing is
  // held any more.
  backend.queueEvent(Event::mouseEvent(EventKind::MouseDown, at.x, at.y, mouse_button::kRight, mouse_button::kRight, false));
  backend.queueEvent(Event::mouseEvent(EventKind::MouseUp, at.x, at.y, 0, mouse_button::kRight));
  run();
  EXPECT_EQ(labels(w), 0);
}

TEST_F(GraphWindowTest, WriteToFileAsksForTheNameAndWritesTheTable) {
  TGraphWindow& w = open(2, kOrderTime);
  test::TempDir dir;
  const std::string name = (dir / "table.txt").string();
  command(cmGraphWriteText);
  idle();
  for (char c : name) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  run();
  // The expected text comes from the same functions that format the table. This checks that the
  // file holds the header and every row, and nothing else; it does not check the format.
  std::string expected = GraphTableHeader(w.graph());
  for (RecordIndex k = 0; k < w.graph().store.SampleCount(); ++k) expected += GraphTableRow(w.graph(), k);
  EXPECT_EQ(test::readFileText(name), expected);
}

TEST_F(GraphWindowTest, WriteToCsvFileStartsAtCsvFilesAndWritesTheCsvTable) {
  TGraphWindow& w = open(2, kOrderTime);
  test::TempDir dir;
  // The hook has to be in place before the loop runs, or the title of the first dialog would be
  // missed.
  const std::vector<std::string>& boxes = recordModalTitles();
  command(cmGraphWriteCsv);
  idle();
  const std::string name = (dir / "table.csv").string();
  for (char c : name) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  run();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.front(), "Write to CSV file?");
  std::string expected = GraphCsvHeader(w.graph());
  for (RecordIndex k = 0; k < w.graph().store.SampleCount(); ++k) expected += GraphCsvRow(w.graph(), k);
  EXPECT_EQ(test::readFileText(name), expected);
}

TEST_F(GraphWindowTest, AFailedTableWriteIsReportedNotShownAsSuccess) {
  open(1, kOrderTime);
  test::TempDir dir;
  // The directory "missing" is never created, so the file cannot be opened for writing.
  const std::string name = (dir / "missing" / "table.txt").string();
  const std::vector<std::string>& boxes = recordModalTitles();
  command(cmGraphWriteText);
  idle();
  for (char c : name) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  // Waits for the error box, so that its title is recorded before the next Enter closes it.
  idle();
  key(key::kEnter);  // OK of the error box
  run();
  ASSERT_FALSE(boxes.empty());
  EXPECT_EQ(boxes.back(), "~ Error ");
  EXPECT_FALSE(std::filesystem::exists(name));
}

// Save as onto the graph's own name saves without asking.
TEST_F(GraphWindowTest, SaveAsOntoItsOwnNameDoesNotAsk) {
  TGraphWindow& w = open(1, kOrderTime);
  test::TempDir dir;
  const std::string own = (dir / "own.GR1").string();
  w.graph().GraphFile = own;
  // The temporary stream is closed at the end of the statement, so the old contents are on disk
  // before the save.
  std::ofstream(own) << "old";
  const std::vector<std::string>& boxes = recordModalTitles();
  command(cmSaveAs);
  idle();
  for (char c : own) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  run();
  // Exactly one box: the question for the name, with no replace warning after it.
  EXPECT_EQ(boxes, std::vector<std::string>{"New file name?"});
  EXPECT_NE(test::readFileText(own), "old");
  EXPECT_EQ(w.title(), own);
}

TEST_F(GraphWindowTest, SaveAsOntoAnotherFileAsksAndCancelKeepsIt) {
  TGraphWindow& w = open(1, kOrderTime);
  test::TempDir dir;
  const std::string own = (dir / "own.GR1").string();
  const std::string other = (dir / "other.GR1").string();
  std::ofstream(other) << "keep";
  w.graph().GraphFile = own;
  const std::vector<std::string>& boxes = recordModalTitles();
  command(cmSaveAs);
  idle();
  for (char c : other) key(static_cast<std::uint8_t>(c));
  key(key::kEnter);
  idle();
  key(key::kEsc);  // Cancel the replace question
  run();
  EXPECT_EQ(boxes, (std::vector<std::string>{"New file name?", "~ Warning "}));
  EXPECT_EQ(test::readFileText(other), "keep");
  // Cancelling drops the new name as well as the write: the graph still belongs to its old file.
  EXPECT_EQ(w.graph().GraphFile, own);
}

TEST_F(GraphWindowTest, PropertiesDialogIsSizedByTheCurveCount) {
  open(3, kOrderTime);
  TRect bounds;
  std::string title;
  // Bounds and title are copied out at idle time because the dialog no longer exists once run()
  // returns.
  program.onIdle = [&] {
    if (auto* d = dynamic_cast<TDialog*>(program.modalView())) bounds = d->getBounds(), title = d->title();
  };
  command(cmGraphProperties);
  idle();
  key(key::kEsc);
  run();
  EXPECT_EQ(title, utf8ToCp866("Свойства"));
  EXPECT_EQ(bounds.width(), 400);
  // Ten pixels for each curve and 88 for the rest: 118 for three curves.
  EXPECT_EQ(bounds.height(), 3 * 10 + 88);
}

TEST_F(GraphWindowTest, MouseOverTheGraphShowsTheCrossAndTheCursorLine) {
  TGraphWindow& w = open(1, kOrderTime);
  // The plot's position is read below, so a picture has to be drawn first.
  program.flushScreen();
  const TPoint at = w.pane().makeGlobal(TPoint{w.graph().Plot.Left + 100, w.graph().Plot.Top + 20});
  backend.queueEvent(Event::mouseEvent(EventKind::MouseMove, at.x, at.y, 0));
  run();
  EXPECT_EQ(backend.mouseCursor(), CursorShape::Cross);
  // The readout line is kept in pane coordinates, the ones the point had before makeGlobal.
  EXPECT_EQ(w.graph().ReadoutX, w.graph().Plot.Left + 100);
}

TEST_F(GraphWindowTest, ALabelIsDraggedWithinItsWindow) {
  TGraphWindow& w = open(1, kOrderTime);
  key(key::fKey(4));
  run();
  TView* label = nullptr;
  w.forEach([&](TView* v) {
    if (dynamic_cast<TMarkLabel*>(v)) label = v;
  });
  ASSERT_NE(label, nullptr);
  const TPoint start = label->origin;
  // Grabs the label one pixel in from its corner. It must then move by the distance the mouse
  // travels, not jump so that its corner meets the pointer.
  const TPoint from = label->makeGlobal(TPoint{1, 1});
  backend.queueEvent(Event::mouseEvent(EventKind::MouseDown, from.x, from.y, 1, 1));
  // The left button stays held during the move, which is what makes it a drag.
  backend.queueEvent(Event::mouseEvent(EventKind::MouseMove, from.x - 30, from.y - 20, 1));
  backend.queueEvent(Event::mouseEvent(EventKind::MouseUp, from.x - 30, from.y - 20, 0, 1));
  run();
  EXPECT_EQ(label->origin.x, start.x - 30);
  EXPECT_EQ(label->origin.y, start.y - 20);
}

}  // namespace
}  // namespace velmo
