// Loading models and running them through the real event loop on the
// headless backend: the results of earlier runs found at Load Model, the
// Run command's conditions, its graph windows, stopping, and the error
// report with the editor cursor at the error.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>

#include "app/load_files.h"
#include "app/model_commands.h"
#include "app/run_command.h"
#include "graphs/graph_commands.h"
#include "graphs/graph_file.h"
#include "graphs/graph_lifecycle.h"
#include "graphs/window/graph_window.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "research/research_state.h"
#include "tests/app/app_harness.h"
#include "ui/toolkit/status_line.h"
#include "tests/support/test_support.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

namespace fs = std::filesystem;
using test::AppHarness;

// While a model runs, every hundredth of a scripted wait is one step of its
// time loop; STEP.MOD has 201.
const std::string kRunToTheEnd = "wait 400\n";

// Every test gets its own instance and with it an empty folder, so files one run leaves beside its
// model can't pass for earlier results in the next test. The harness is a local of each test. The
// window pointers the helpers return are valid only while that harness lives, which is why the
// checks after run() stay in the same scope.
class RunCommandTest : public ::testing::Test {
 protected:
  // A fixture model copied where the run may write its files.
  std::string model(const std::string& name) {
    // Runs look for and leave files beside the model (.PRN, .GR1, .RSH), so a run on the fixture
    // itself would litter the source tree and find its own leftovers the next time.
    const fs::path target = dir_ / name;
    fs::copy_file(test::fixturePath("app/run/" + name), target,
                  fs::copy_options::overwrite_existing);
    return target.string();
  }
  std::string pathOf(const std::string& name) const { return (dir_ / name).string(); }

  // A saved graph of one curve and three samples.
  void writeGraphFile(const std::string& name) {
    // The view is built on the budget, so the budget is declared first and destroyed last.
    MemoryBudget budget;
    TGraphView view(budget, 1, 0);
    for (int i = 0; i < 3; ++i) {
      // Sample i holds 2i, so the curve's values are 0, 2 and 4.
      const std::array<float, 1> value = {float(i) * 2};
      view.AppendSample(i, value);
    }
    // A fatal assertion needs a function that returns void and leaves only this helper: after a
    // failed save the calling test still runs on.
    ASSERT_TRUE(SaveGraph(view, pathOf(name)).Ok);
  }
  // Moves a file's time by whole hours from the model's, far beyond the
  // two seconds the packed file times can tell apart.
  void setHoursAfter(const std::string& name, const std::string& modelName, int hours) {
    // A negative count makes the file older than the model. Both files must exist already, or
    // last_write_time throws, and the call has to follow the last write to either file, since
    // writing sets the time anew.
    fs::last_write_time(pathOf(name), fs::last_write_time(pathOf(modelName)) + std::chrono::hours(hours));
  }

  // The list runs from the rearmost window to the frontmost. Tests that index it depend on this,
  // for example when they expect the editor behind tiled graphs at position 0.
  static std::vector<TWindow*> windows(AppHarness& h) { return h.app().desktop()->windows(); }
  static std::vector<TGraphWindow*> graphWindows(AppHarness& h) {
    std::vector<TGraphWindow*> found;
    for (TWindow* w : windows(h)) {
      if (auto* g = dynamic_cast<TGraphWindow*>(w)) found.push_back(g);
    }
    return found;
  }
  // Names are compared as plain strings, so pass the path exactly as model() or pathOf() built it.
  // The result is null when no editor holds the file, and tests that dereference it at once take
  // the editor to be open.
  static TEditWindow* editorOf(AppHarness& h, const std::string& file) {
    for (TWindow* w : windows(h)) {
      auto* e = dynamic_cast<TEditWindow*>(w);
      if (e && e->editor()->fileName() == file) return e;
    }
    return nullptr;
  }
  // Sorting makes the result independent of which window is in front, so expected lists must be in
  // alphabetical order too.
  static std::vector<std::string> titles(const std::vector<TGraphWindow*>& graphs) {
    std::vector<std::string> found;
    for (const TGraphWindow* g : graphs) found.push_back(g->title());
    std::sort(found.begin(), found.end());
    return found;
  }

  // Starts with Load Model on `file` typed into the start's file dialog.
  static std::string loadModelScript(const std::string& file) {
    // Meant for run() without a file list, when the start asks for a model. Tests that hand the
    // model to run() have no file dialog to answer and must not use this script.
    return "key Enter\nwait idle\ntype " + file + "\nkey Enter\nwait idle\n";
  }

  // As a fixture member it outlives the harness in the test body, so the folder is still there
  // while the program's windows are torn down.
  test::TempDir dir_;
};

TEST_F(RunCommandTest, F9RunsTheModelIntoItsGraphWindowAndGivesEverythingBack) {
  const std::string file = model("STEP.MOD");
  AppHarness h;
  // Declared after the harness, and so destroyed before it, because it works on the harness's
  // application. It has to exist before run() and stay alive throughout it.
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\n" + kRunToTheEnd);
  h.run(false, {file});

  const std::vector<TGraphWindow*> graphs = graphWindows(h);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->title(), pathOf("STEP.GR1"));
  EXPECT_EQ(graphs[0]->graph().CurveCount, 2);
  // One sample for each step of the time loop: a smaller number would mean that the script ended
  // before the run did.
  EXPECT_EQ(graphs[0]->graph().store.SampleCount(), 201);
  // Unsaved: the end of the script quits, the question comes, and its
  // Cancel forgets the graph.
  EXPECT_EQ(h.messages(), std::vector<std::string>{SaveChangedGraphsQuestion()});
  EXPECT_EQ(graphs[0]->graph().Modified, 0);
  // The window title already names the file the graph would be saved under, but nothing is written
  // until the user agrees to save.
  EXPECT_FALSE(fs::exists(pathOf("STEP.GR1")));

  // These checks are the counterpart of the F8 test, which sees the close box gone, the editor
  // disabled and Load Model withdrawn while a model runs.
  TEditWindow* editor = editorOf(h, file);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->hasCloseBox());
  EXPECT_TRUE(editor->editor()->enabled());
  EXPECT_FALSE(h.state().runActive);
  for (int command : {cmNew, cmLoadModel, cmRun, cmClose, cmSave}) {
    EXPECT_TRUE(h.app().commands().has(command)) << command;
  }
  EXPECT_EQ(h.backend().mouseCursor(), CursorShape::Arrow);
}

TEST_F(RunCommandTest, ARerunReplacesEachGraphWindowInPlace) {
  const std::string file = model("STEP.MOD");
  AppHarness h;
  ModelCommands commands(h.app());
  TRect firstBounds;
  // Ctrl+F4 sends the calculator command, and replacing its handler gives the script a probe: test
  // code that runs inside the event loop at a chosen point, here between the two runs. The
  // captured locals must outlive run().
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    if (auto graphs = graphWindows(h); graphs.size() == 1) firstBounds = graphs[0]->getBounds();
    return true;
  });
  // Between the runs the editor comes in front, so that F9 finds it.
  h.script("key Enter\nwait idle\nkey F9\n" + kRunToTheEnd + "key Ctrl+F4\nkey F6\nwait idle\nkey F9\n" +
           kRunToTheEnd);
  h.run(false, {file});

  const std::vector<TGraphWindow*> graphs = graphWindows(h);
  ASSERT_EQ(graphs.size(), 1u);
  // The second run must reuse the place of the first window. The count of one above shows that the
  // old window did not stay beside the new one.
  EXPECT_EQ(graphs[0]->getBounds(), firstBounds);
  EXPECT_EQ(graphs[0]->graph().store.SampleCount(), 201);
}

// A run that fails before its first sample (here: an input that names no
// element, found after the OUTPUT statement has made its window) leaves no
// empty window: the graph of the last good run stays, and with no earlier
// run there is no graph window at all.
TEST_F(RunCommandTest, AFailedRunLeavesTheLastGoodGraphAndNoEmptyWindow) {
  const std::string file = model("STEP.MOD");
  const std::string broken = "t FOR (0, 2, 0.01);\n  r V(0, 1);\n  OUTPUT r, y;\n  y L(1/1+0.2p) (zz);\nnext;\n";
  AppHarness h;
  ModelCommands commands(h.app());
  // A start value the probe would not produce by itself: if the Alt+F5 handler never ran, the
  // comparison with 0 fails instead of passing by accident.
  std::size_t windowsAfterFirstFailure = 99;
  // The model is changed on disk behind the editor's back, so the test relies on F9 running the
  // file as long as the editor's text is unmodified. The temporary stream closes at the end of its
  // statement, which puts the whole text on disk before the next key.
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << broken;
    return true;
  });
  // This probe counts the windows after the first failure, before the good run can add one, and
  // then puts the working model back for that run.
  h.app().setCommandHandler(cmRedraw, [&](TEvent&) {
    windowsAfterFirstFailure = graphWindows(h).size();
    std::ofstream(file, std::ios::binary | std::ios::trunc) << test::readFileText(test::fixturePath("app/run/STEP.MOD"));
    return true;
  });
  // Broken first: no window. Then good, then broken again.
  h.script("key Enter\nwait idle\nkey Ctrl+F4\nkey F9\nwait idle\nkey Enter\nwait idle\n"
           "key Alt+F5\nwait idle\nkey F9\n" + kRunToTheEnd + "key F6\nwait idle\nkey Ctrl+F4\nkey F9\nwait idle\nkey Enter\nwait idle\n");
  h.run(false, {file});

  EXPECT_EQ(windowsAfterFirstFailure, 0u);
  const std::vector<TGraphWindow*> graphs = graphWindows(h);
  ASSERT_EQ(graphs.size(), 1u);
  EXPECT_EQ(graphs[0]->title(), pathOf("STEP.GR1"));
  EXPECT_EQ(graphs[0]->graph().store.SampleCount(), 201);
  ASSERT_EQ(h.messages().size(), 3u);  // two errors and the save question at the end
}

// Two graph windows tiled side by side by a run: their tick labels tell
// their values apart and lie whole inside the windows, the titles show the
// file names. The picture is the fixture, checked by eye once.
TEST_F(RunCommandTest, TwoTiledGraphWindowsStayReadable) {
  const std::string file = model("TWO.MOD");
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\nwait 1000\nwait idle\nwait idle\nsnapshot " + pathOf("tiled.png") + "\n");
  h.run(false, {file});
  ASSERT_EQ(graphWindows(h).size(), 2u);
  const std::string name = "app/tiled_graphs.png";
  std::optional<Canvas> shot = readPng(dir_ / "tiled.png", nullptr);
  ASSERT_TRUE(shot);
  // With the variable set, the new picture replaces the fixture before the fixture is read, so the
  // comparison below passes whatever was drawn. Look at the picture after such a run.
  if (std::getenv("VELMO_UPDATE_FIXTURES")) {
    fs::copy_file(dir_ / "tiled.png", test::fixturePath(name), fs::copy_options::overwrite_existing);
  }
  std::optional<Canvas> expected = readPng(test::fixturePath(name), nullptr);
  ASSERT_TRUE(expected) << name;
  EXPECT_EQ(shot->width(), expected->width());
  EXPECT_EQ(shot->height(), expected->height());
  // The pixel buffers are compared inside EXPECT_TRUE, so a failure names the fixture instead of
  // printing pixel values. The separate size checks tell a changed screen size from changed
  // drawing.
  EXPECT_TRUE(shot->pixels() == expected->pixels()) << name << " differs";
}

TEST_F(RunCommandTest, AtExitOneQuestionSavesEveryChangedGraphUnderItsOwnName) {
  const std::string file = model("TWO.MOD");
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\n" + kRunToTheEnd + "key Alt+X\nwait idle\nkey Enter\nwait idle\n");
  h.run(false, {file});

  // Comparing the whole list proves that two changed graphs led to a single question. Enter
  // accepts it, where the end of script in the first test cancels it.
  EXPECT_EQ(h.messages(), std::vector<std::string>{SaveChangedGraphsQuestion()});
  for (const char* name : {"TWO.GR1", "TWO.GR2"}) {
    MemoryBudget budget;
    // The graphs are read back from disk, so the test covers the written files and not just the
    // cleared Modified marks.
    const GraphLoadResult saved = LoadGraph(budget, pathOf(name));
    ASSERT_EQ(saved.Code, kGraphLoaded) << name;
    EXPECT_EQ(saved.View->store.SampleCount(), 201) << name;
  }
  for (TGraphWindow* g : graphWindows(h)) EXPECT_EQ(g->graph().Modified, 0);
}

TEST_F(RunCommandTest, F8StopsARunningModelAndTheRecordedPartStays) {
  const std::string file = model("LONG.MOD");
  AppHarness h;
  ModelCommands commands(h.app());
  // Both flags start false, so a probe that never fires fails the test.
  bool busyWhileRunning = false;
  bool editorLocked = false;
  // Ctrl+F4 is one of the commands a run leaves usable.
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    // The probe runs in the middle of the simulation and records the state there, because
    // everything is restored by the time run() returns.
    busyWhileRunning = h.backend().mouseCursor() == CursorShape::Busy && h.state().runActive;
    TEditWindow* editor = editorOf(h, file);
    editorLocked = editor && !editor->hasCloseBox() && !editor->editor()->enabled() &&
                   !h.app().commands().has(cmLoadModel) && h.app().commands().has(cmStop);
    return true;
  });
  // At one step for each hundredth waited, F8 arrives after about 40 steps. The limits of 0 and
  // 1000 samples below leave wide room on both sides. The last Enter closes the message about the
  // interruption.
  h.script("key Enter\nwait idle\nkey F9\nwait 20\nkey Ctrl+F4\nwait 20\nkey F8\nwait idle\nkey Enter\n");
  h.run(false, {file});

  EXPECT_TRUE(busyWhileRunning);
  EXPECT_TRUE(editorLocked);
  // Only the first message is checked, as the unsaved graph can bring the save question after it
  // when the script ends.
  ASSERT_FALSE(h.messages().empty());
  EXPECT_EQ(h.messages().front(), "\x03" + utf8ToCp866("Моделирование прервано"));
  const std::vector<TGraphWindow*> graphs = graphWindows(h);
  ASSERT_EQ(graphs.size(), 1u);
  const std::size_t samples = graphs[0]->graph().store.SampleCount();
  EXPECT_GT(samples, 0u);
  EXPECT_LT(samples, 1000u);
  EXPECT_FALSE(h.state().runActive);
}

TEST_F(RunCommandTest, F9OnAResearchModelComputesItsGridIntoTheResultFile) {
  const std::string file = model("RESEARCH.MOD");
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\nwait 200\nkey Enter\nwait idle\n");
  h.run(false, {file});

  ASSERT_FALSE(h.messages().empty());
  EXPECT_EQ(h.messages().back(),
            "\x03" + utf8ToCp866("Сетка заполнена - исследование завершено. Для уменьшения шага сетки "
                                  "нажмите ~F9~!"));
  ResearchState saved(pathOf("RESEARCH.RSH"));
  std::string error;
  ASSERT_TRUE(saved.LoadResearch(pathOf("RESEARCH.RSH"), error)) << error;
  EXPECT_EQ(saved.StoredNodes, 3);
  EXPECT_EQ(saved.record().Status, rsFinished);
  for (const ResultNode* n = saved.PlacedNodes.head; n; n = n->Next) {
    // Slot 1 holds the parameter a and slot 3 the solution x, so a node with a = 4 would have to
    // hold 2. The tolerance allows for an iterated result stored with limited precision.
    EXPECT_NEAR(n->Value[3], std::sqrt(n->Value[1]), 1e-5);  // x solves x*x = a
  }
  EXPECT_FALSE(h.state().runActive);
  TEditWindow* editor = editorOf(h, file);
  ASSERT_NE(editor, nullptr);
  EXPECT_TRUE(editor->editor()->enabled());
}

TEST_F(RunCommandTest, F9OnAGraphWindowDoesNothing) {
  const std::string file = model("STEP.MOD");
  writeGraphFile("OTHER.GR1");
  AppHarness h;
  ModelCommands commands(h.app());
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    // OpenGraphFileWindow takes no file name, so the name goes into the state before the call.
    h.state().graphFileName = pathOf("OTHER.GR1");
    OpenGraphFileWindow(h.app());
    return true;
  });
  h.script("key Enter\nwait idle\nkey Ctrl+F4\nwait idle\nkey F9\nwait idle\n");
  h.run(false, {file});

  EXPECT_EQ(titles(graphWindows(h)), std::vector<std::string>{pathOf("OTHER.GR1")});
  // A run would leave a listing beside the model, so its absence shows that F9 did not start one.
  EXPECT_FALSE(fs::exists(pathOf("STEP.PRN")));
  EXPECT_TRUE(h.messages().empty());
  // The graph view shows the status line of graph windows (F9 "Continue").
  EXPECT_EQ(h.app().statusLine()->currentDefinition(), 2);
}

// The Graphic menu's commands are usable only while a graph window is the
// current window.
TEST_F(RunCommandTest, GraphicMenuCommandsNeedAGraphWindow) {
  const std::string file = model("STEP.MOD");
  writeGraphFile("OTHER.GR1");
  AppHarness h;
  ModelCommands commands(h.app());
  std::vector<bool> enabled;
  h.app().setCommandHandler(cmCalculator, [&](TEvent&) {
    // The state is recorded before the first call opens the graph window. Three presses of Ctrl+F4
    // then give false with the editor current, true with the graph current, and false after F6 has
    // gone back to the editor.
    enabled.push_back(h.app().commands().has(cmGraphProperties));
    if (enabled.size() == 1) {
      h.state().graphFileName = pathOf("OTHER.GR1");
      OpenGraphFileWindow(h.app());
    }
    return true;
  });
  h.script("key Enter\nwait idle\nkey Ctrl+F4\nwait idle\nkey Ctrl+F4\nkey F6\nwait idle\nkey Ctrl+F4\n");
  h.run(false, {file});
  EXPECT_EQ(enabled, (std::vector<bool>{false, true, false}));
  // The script ends with the editor current, so the other commands of the menu must be withdrawn
  // as well.
  for (int command : {cmGraphOrder, cmGraphScaling, cmGraphAxes, cmGraphAxesScale, cmGraphLegend, cmGraphWriteText})
    EXPECT_FALSE(h.app().commands().has(command)) << command;
}

TEST_F(RunCommandTest, F9OnAModifiedModelWhoseSaveIsDeclinedDoesNothing) {
  const std::string file = model("STEP.MOD");
  const std::string before = test::readFileText(file);
  AppHarness h;
  ModelCommands commands(h.app());
  // A blank typed into the text, then No to the save question.
  h.script("key Enter\nwait idle\nkey Space\nkey F9\nwait idle\nkey n\nwait idle\n");
  h.run(false, {file});

  EXPECT_TRUE(graphWindows(h).empty());
  EXPECT_FALSE(fs::exists(pathOf("STEP.PRN")));
  TFileEditor* editor = editorOf(h, file)->editor();
  EXPECT_TRUE(editor->modified());
  // The n answered the question: it is not in the text.
  EXPECT_EQ(editor->buffer().text().substr(0, 2), " {");
  // The typed blank lives only in the editor: declining the question neither saves the text nor
  // throws the change away.
  EXPECT_EQ(test::readFileText(file), before);
}

TEST_F(RunCommandTest, AListingThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
  const std::string file = model("STEP.MOD");
  // A folder where the listing would go: its temporary cannot be renamed over it.
  fs::create_directory(pathOf("STEP.PRN"));
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\n" + kRunToTheEnd + "wait idle\nkey Enter\nwait idle\n");
  h.run(false, {file});

  ASSERT_FALSE(h.messages().empty());
  // The first check ties the message to the program's own text function, the second to the literal
  // wording, so an accidental change of that text is noticed too.
  EXPECT_EQ(h.messages().front(), ListingWriteFailedText(pathOf("STEP.PRN")).russian);
  EXPECT_EQ(cp866ToUtf8(h.messages().front()), "\x03Не удалось записать листинг " + pathOf("STEP.PRN"));
  ASSERT_EQ(graphWindows(h).size(), 1u);
  EXPECT_EQ(graphWindows(h)[0]->graph().store.SampleCount(), 201);
  EXPECT_EQ(editorOf(h, pathOf("STEP.PRN")), nullptr);
}

struct ErrorCase {
  const char* model;
  const char* message;  // UTF-8; empty: any message
  // Whether the failed run is expected to open its .PRN listing in an editor.
  bool listing;
};

// Takes the helpers and the folder from RunCommandTest and adds only the parameter, so each case
// runs in a fresh folder.
class RunErrorTest : public RunCommandTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(RunErrorTest, TheMessageIsShownWithTheEditorCursorAtTheReportedPlace) {
  const ErrorCase& c = GetParam();
  const std::string file = model(c.model);
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\nwait idle\nkey Enter\nwait idle\n");
  h.run(false, {file});

  const ModelContext& context = commands.run().model();
  ASSERT_EQ(h.messages().size(), 1u);
  if (*c.message) {
    EXPECT_EQ(cp866ToUtf8(h.messages()[0]), std::string("\x03") + c.message);
  }
  TEditWindow* editor = editorOf(h, file);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(h.app().desktop()->currentWindow(), editor);
  EXPECT_EQ(editor->editor()->buffer().cursorLine(), context.ErrorLine);
  // Error columns count from 1 and the cursor from 0: column 8 puts the cursor at 7. The maximum
  // keeps a reported column of 0 at the start of the line instead of -1.
  EXPECT_EQ(editor->editor()->buffer().cursorColumn(), std::max(context.ErrorColumn - 1, 0));
  // The message is used up once it has been shown.
  EXPECT_TRUE(context.LastMessage.empty());
  EXPECT_TRUE(editor->editor()->enabled());
  // Cuts the three letters of the extension and keeps the dot, so NOOUT.MOD gives NOOUT.PRN. Names
  // of new cases need a three-letter extension.
  const std::string listing = file.substr(0, file.size() - 3) + "PRN";
  EXPECT_EQ(editorOf(h, listing) != nullptr, c.listing);
  EXPECT_TRUE(graphWindows(h).empty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RunErrorTest,
    ::testing::Values(ErrorCase{"NOLOOP.MOD", "в модели нет ни одного цикла", false},
                      ErrorCase{"NOOUT.MOD", "не задано ни одного графика", false},
                      ErrorCase{"BADKIND.MOD", "", true}),
    [](const auto& info) {
      // Test names must not contain a dot, so NOLOOP.MOD becomes NOLOOP. Two cases whose names
      // differ only in the extension would clash.
      std::string name = info.param.model;
      return name.substr(0, name.find('.'));
    });

TEST_F(RunCommandTest, AProtocolThatDoesNotCompileOpensWithItsCursorAtTheError) {
  const std::string file = model("PROTERR.MOD");
  // The protocol is copied beside the model that uses it. The script never opens it, so an editor
  // on this path can only come from the failed run.
  const std::string protocol = model("BAD.PRO");
  AppHarness h;
  ModelCommands commands(h.app());
  h.script("key Enter\nwait idle\nkey F9\nwait idle\nkey Enter\nwait idle\n");
  h.run(false, {file});

  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_EQ(cp866ToUtf8(h.messages()[0]), "\x03синтаксическая ошибка в протоколе");
  TEditWindow* editor = editorOf(h, protocol);
  ASSERT_NE(editor, nullptr);
  EXPECT_EQ(h.app().desktop()->currentWindow(), editor);
  EXPECT_EQ(editor->editor()->buffer().cursorLine(), 1);
  EXPECT_EQ(editor->editor()->buffer().cursorColumn(), 7);
  EXPECT_TRUE(editorOf(h, file)->editor()->enabled());
}

TEST_F(RunCommandTest, LoadModelWithNewerResearchResultsStartsARun) {
  const std::string file = model("STEP.MOD");
  std::ofstream(pathOf("STEP.RSH")) << "results";
  setHoursAfter("STEP.RSH", "STEP.MOD", 1);
  // A graph newer than the model would be a candidate for opening. With newer research results
  // present it must be passed over, and the list of titles below would show it otherwise.
  writeGraphFile("STEP.GR2");
  setHoursAfter("STEP.GR2", "STEP.MOD", 1);
  AppHarness h;
  ModelCommands commands(h.app());
  h.script(loadModelScript(file) + kRunToTheEnd);
  h.run();

  EXPECT_TRUE(h.state().loadResearchResults);
  EXPECT_EQ(h.state().modelDir, dir_.path().string() + "/");
  // The run made its own graph; the saved graph file was not looked at.
  EXPECT_EQ(titles(graphWindows(h)), std::vector<std::string>{pathOf("STEP.GR1")});
  EXPECT_EQ(h.messages(), std::vector<std::string>{SaveChangedGraphsQuestion()});
}

TEST_F(RunCommandTest, LoadModelWithOlderResearchResultsAndCancelDoesNothingMore) {
  const std::string file = model("STEP.MOD");
  std::ofstream(pathOf("STEP.RSH")) << "results";
  setHoursAfter("STEP.RSH", "STEP.MOD", -1);
  writeGraphFile("STEP.GR1");
  // The graph is newer than the model, so its missing window shows that Cancel ends the whole
  // search for results and not just the research part.
  setHoursAfter("STEP.GR1", "STEP.MOD", 1);
  AppHarness h;
  ModelCommands commands(h.app());
  h.script(loadModelScript(file) + "key Esc\nwait idle\n");
  h.run();

  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_NE(cp866ToUtf8(h.messages()[0]).find("Загружать данные устаревшего исследования?"),
            std::string::npos);
  EXPECT_FALSE(h.state().loadResearchResults);
  EXPECT_TRUE(graphWindows(h).empty());
  EXPECT_NE(editorOf(h, file), nullptr);
}

TEST_F(RunCommandTest, LoadModelOpensItsGraphFilesAndAnOutdatedOneOnlyWhenWanted) {
  const std::string file = model("STEP.MOD");
  for (const char* name : {"STEP.GR1", "STEP.GR2", "STEP.GR3"}) writeGraphFile(name);
  setHoursAfter("STEP.GR1", "STEP.MOD", 1);
  setHoursAfter("STEP.GR2", "STEP.MOD", -1);
  setHoursAfter("STEP.GR3", "STEP.MOD", 1);
  // Each pass starts a new program on the same files, whose times are set once before the loop.
  // Esc declines the outdated graph and Enter accepts it.
  for (bool wanted : {false, true}) {
    AppHarness h;
    ModelCommands commands(h.app());
    h.script(loadModelScript(file) + (wanted ? "key Enter\n" : "key Esc\n") + "wait idle\n");
    h.run();

    std::vector<std::string> expected = {pathOf("STEP.GR1"), pathOf("STEP.GR3")};
    // Inserted in the middle because titles() returns its list sorted.
    if (wanted) expected.insert(expected.begin() + 1, pathOf("STEP.GR2"));
    EXPECT_EQ(titles(graphWindows(h)), expected) << wanted;
    ASSERT_EQ(h.messages().size(), 1u);
    EXPECT_NE(cp866ToUtf8(h.messages()[0]).find("Показывать устаревшие графики?"),
              std::string::npos);
    // Tiled: the graphs lie side by side over the desktop, the editor behind.
    const std::vector<TWindow*> all = windows(h);
    EXPECT_NE(dynamic_cast<TEditWindow*>(all.front()), nullptr);
    EXPECT_NE(all[1]->getBounds(), all[2]->getBounds());
  }
}

TEST_F(RunCommandTest, LoadProtocolAndNewOpenEditorsOverTheCurrentWindowWithoutLookingForResults) {
  std::ofstream(pathOf("ARM.PRO")) << "{ a protocol }\n";
  // Bait: a graph file with the protocol's base name, which would appear as a window if Load
  // Protocol searched for results the way Load Model does.
  writeGraphFile("ARM.GR1");
  AppState english;
  english.language = Language::English;
  // The letters after Alt+F in the script belong to the English menus, so the language must be set
  // before the program starts.
  AppHarness h(english);
  ModelCommands commands(h.app());
  // The start's Load Model dialog cancelled, then File Load Protocol and File New.
  h.script("key Enter\nwait idle\nkey Esc\nwait idle\nkey Alt+F\nkey p\nwait idle\ntype " +
           pathOf("ARM.PRO") + "\nkey Enter\nwait idle\nkey Alt+F\nkey n\nwait idle\n");
  h.run();

  EXPECT_EQ(h.state().modelDir, dir_.path().string() + "/");
  EXPECT_TRUE(graphWindows(h).empty());
  const std::vector<TWindow*> all = windows(h);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0]->title(), pathOf("ARM.PRO"));
  EXPECT_EQ(all[1]->title(), "Untitled");
  EXPECT_EQ(all[0]->number(), 1);
  EXPECT_EQ(all[1]->number(), 2);
  // A new editor opens 8 pixels right of and 15 below the window that was current.
  EXPECT_EQ(all[1]->getBounds().a, (all[0]->getBounds().a + TPoint{8, 15}));
  EXPECT_TRUE(h.messages().empty());
}

TEST_F(RunCommandTest, LoadGraphicFileOpensGraphsTiledOverTheEditorAndRejectsOtherFiles) {
  const std::string file = model("STEP.MOD");
  writeGraphFile("A.GR1");
  writeGraphFile("B.GR2");
  // The name fits a graph file but the content does not, so the refusal has to come from reading
  // the file.
  std::ofstream(pathOf("C.GR3")) << "not a graph file at all";
  AppState english;
  english.language = Language::English;
  AppHarness h(english);
  ModelCommands commands(h.app());
  std::string script = "key Enter\nwait idle\n";
  for (const char* name : {"A.GR1", "B.GR2", "C.GR3"}) {
    script += "key Alt+F\nkey g\nwait idle\ntype " + pathOf(name) + "\nkey Enter\nwait idle\n";
  }
  h.script(script + "key Enter\nwait idle\n");
  h.run(false, {file});

  EXPECT_EQ(titles(graphWindows(h)), (std::vector<std::string>{pathOf("A.GR1"), pathOf("B.GR2")}));
  ASSERT_EQ(h.messages().size(), 1u);
  EXPECT_NE(cp866ToUtf8(h.messages()[0]).find("Устаревший формат файла"), std::string::npos);
  const std::vector<TWindow*> all = windows(h);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0]->title(), file);  // behind the tiled graphs
  EXPECT_TRUE(all[0]->visible());
  // Tiled: two halves of the desktop.
  const TRect desk = h.app().desktop()->getExtent();
  // The two checks work together: different bounds rule out windows stacked in one place, and
  // areas that add up to the desktop's rule out a window left at its old size.
  EXPECT_NE(all[1]->getBounds(), all[2]->getBounds());
  EXPECT_EQ(all[1]->getBounds().width() * all[1]->getBounds().height() +
                all[2]->getBounds().width() * all[2]->getBounds().height(),
            desk.width() * desk.height());
}

}  // namespace
}  // namespace velmo
