#include "app/batch_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "graphs/graph_draw.h"
#include "graphs/graph_file.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/png_image.h"
#include "tests/app/command_outcome.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Outcome = test::CommandOutcome;

Outcome runBatch(std::vector<std::string> args) {
  args.insert(args.begin(), "--batch");
  return test::runCommand(runBatchCommand, std::move(args));
}

std::string writeModel(const test::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary) << text;
  return path;
}

GraphLoadResult loadGraph(const std::string& path) {
  static MemoryBudget budget;  // test-only; the views keep a reference to it
  return LoadGraph(budget, path);
}

struct ExampleCase {
  const char* model;
  int curves;
};

TEST(BatchCommandTest, EveryExampleRunsToItsGraphFiles) {
  const ExampleCase examples[] = {{"SERVO.MOD", 4},  {"DCMOTOR.MOD", 4}, {"FAMILY.MOD", 4},
                                  {"PWM.MOD", 3},    {"DELAY.MOD", 3},   {"TABLES.MOD", 3},
                                  {"OSCILL.MOD", 2}};
  for (const auto& example : examples) {
    SCOPED_TRACE(example.model);
    test::TempDir dir;
    const auto model = dir / example.model;
    std::filesystem::copy_file(test::sourceDir() / "examples" / example.model, model);
    const Outcome r = runBatch({model.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    std::string graph = model.string();
    graph.replace(graph.size() - 3, 3, "GR1");
    EXPECT_NE(r.out.find(graph + ": " + std::to_string(example.curves) + " curves, "),
              std::string::npos)
        << r.out;
    const GraphLoadResult loaded = loadGraph(graph);
    ASSERT_EQ(loaded.Code, kGraphLoaded);
    EXPECT_EQ(loaded.View->CurveCount, example.curves);
    EXPECT_GE(loaded.View->store.SampleCount(), 300);  // 300 intervals by default
  }
}

TEST(BatchCommandTest, FamilyOfStepResponsesSettlesAtTheStaticGain) {
  test::TempDir dir;
  const auto model = dir / "FAMILY.MOD";
  std::filesystem::copy_file(test::sourceDir() / "examples" / "FAMILY.MOD", model);
  ASSERT_EQ(runBatch({model.string()}).code, 0);
  const GraphLoadResult loaded = loadGraph((dir / "FAMILY.GR1").string());
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  const auto& store = loaded.View->store;
  const auto last = store.Record(store.SampleCount() - 1);
  // Closed loop k / (0.5 p2 + p + 1 + k): the static gain k / (1 + k);
  // the slowest mode decays as exp(-t), gone by t = 10.
  const double gains[] = {0.5, 1, 2, 4};
  for (int j = 0; j < 4; ++j) EXPECT_NEAR(last[j], gains[j] / (1 + gains[j]), 1e-3) << j;
}

// The servo's set point, motor shaft and load all end at 1 rad, and shaft
// and load run together all the way (the backlash is under a pixel): the
// mark labels still go to places of their own, at the picture's full size
// and in a tiled window.
TEST(BatchCommandTest, ServoMarkLabelsNeverLieOnEachOther) {
  test::TempDir dir;
  const auto model = dir / "SERVO.MOD";
  std::filesystem::copy_file(test::sourceDir() / "examples" / "SERVO.MOD", model);
  ASSERT_EQ(runBatch({model.string()}).code, 0);
  const GraphLoadResult loaded = loadGraph((dir / "SERVO.GR1").string());
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  TGraphView& view = *loaded.View;
  view.MarksShown = 1;
  for (auto [width, height] : {std::pair{638, 440}, std::pair{318, 220}}) {
    SCOPED_TRACE(width);
    Canvas canvas(width, height);
    DrawGraph(view, canvas);
    for (std::size_t a = 0; a < 4; ++a) {
      const PixelRect& r = view.Marks[a].Rect;
      ASSERT_FALSE(r.Empty()) << a;
      EXPECT_EQ(view.Marks[a].Placed, 1) << a;
      for (std::size_t b = a + 1; b < 4; ++b) {
        const PixelRect& o = view.Marks[b].Rect;
        EXPECT_FALSE(r.Left < o.Right && o.Left < r.Right && r.Top < o.Bottom && o.Top < r.Bottom)
            << "labels " << a + 1 << " and " << b + 1 << " overlap";
      }
    }
  }
}

struct ErrorCase {
  const char* what;
  const char* text;
  const char* message;  // after "FILE:"
};

TEST(BatchCommandTest, ErrorsArePrintedWithTheirPositionAndExitOne) {
  const ErrorCase cases[] = {
      {"compile error", "x = 1;\ny 5;\n", "2:3: неправильное имя переменной\n"},
      {"no loop", "x = 2*3;\n", "2:1: в модели нет ни одного цикла\n"},
      {"no graph", "t FOR (0,1,0.1);\n a V(0,1);\nnext;\n", "4:1: не задано ни одного графика\n"},
      {"unknown input", "t FOR (0,1,0.1);\n c U(1) (zz);\n OUTPUT c;\nnext;\n",
       "2:2: в c ссылка на несуществующий элемент zz\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string model = writeModel(dir, "M.MOD", c.text);
    const Outcome r = runBatch({model});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, model + ":" + c.message);
  }
}

// A run that fails before its first sample writes no graph file: the one
// of the last good run stays as it was.
TEST(BatchCommandTest, AFailedRunKeepsTheGraphFileOfTheLastGoodRun) {
  test::TempDir dir;
  const std::string good = "t FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a, b;\n b U(2) (a);\nnext;\n";
  const std::string model = writeModel(dir, "BAD.MOD", good);
  ASSERT_EQ(runBatch({model}).code, 0);
  const std::string graph = (dir / "BAD.GR1").string();
  const std::string before = test::readFileText(graph);
  ASSERT_FALSE(before.empty());

  writeModel(dir, "BAD.MOD", "t FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a, b;\n b U(2) (zz);\nnext;\n");
  const Outcome r = runBatch({model});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err, model + ":4:2: " + "в b ссылка на несуществующий элемент zz\n");
  EXPECT_EQ(r.out, graph + ": no samples, not written\n");
  EXPECT_EQ(test::readFileText(graph), before);
}

TEST(BatchCommandTest, ModelEndingInNextAndALineBreakRuns) {
  for (const char* ending : {"next\n", "next\r\n", "next  \n\n"}) {
    SCOPED_TRACE(ending);
    test::TempDir dir;
    const std::string model = writeModel(
        dir, "E.MOD", std::string("t FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a;\n") + ending);
    const Outcome r = runBatch({model});
    EXPECT_EQ(r.code, 0) << r.err;
  }
}

// A model that loads the protocol P.PRO beside it.
constexpr const char* kModelWithProtocol = "MTree p P.PRO;\nt FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a;\nnext;\n";

TEST(BatchCommandTest, ProtocolErrorsNameTheProtocolFile) {
  test::TempDir dir;
  const std::string protocol = writeModel(dir, "P.PRO", "a = 1;\nb = ;\n");
  const std::string model = writeModel(dir, "M.MOD", kModelWithProtocol);
  const Outcome r = runBatch({model});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind(protocol + ":2:", 0), 0u) << r.err;
}

TEST(BatchCommandTest, RunErrorStillWritesWhatWasRecorded) {
  test::TempDir dir;
  // The logarithm's argument leaves the positive numbers near t = 1 (the
  // accumulated time decides whether it meets 0 exactly or jumps below).
  const std::string model = writeModel(dir, "R.MOD",
                                       "t FOR (0, 2, 0.01);\n"
                                       " a = 1 - t;\n"
                                       " c LN(1, 1, 0) (a);\n"
                                       " OUTPUT c;\n"
                                       "next;\n");
  const Outcome r = runBatch({model});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind(model + ":", 0), 0u) << r.err;
  EXPECT_NE(r.err.find(" в элементе c\n"), std::string::npos) << r.err;
  const GraphLoadResult loaded = loadGraph((dir / "R.GR1").string());
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  // One point per step (the default output step is below h) up to t = 1.
  EXPECT_GE(loaded.View->store.SampleCount(), 99);
  EXPECT_LE(loaded.View->store.SampleCount(), 102);
}

TEST(BatchCommandTest, AFileThatCannotBeWrittenIsReportedPlainlyAndExitsOne) {
  // A folder in the place of the listing or of the graph file: its
  // temporary cannot be renamed over it.
  const struct {
    const char* blocked;
    const char* says;
    const char* stillWritten;
  } cases[] = {{"L.PRN", ": cannot write the listing", "L.GR1"},
               {"L.GR1", ": Не удалось записать график", "L.PRN"}};
  for (const auto& c : cases) {
    test::TempDir dir;
    const std::string model = writeModel(dir, "L.MOD", "t FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a;\nnext;\n");
    std::filesystem::create_directory(dir / c.blocked);
    const Outcome r = runBatch({model});
    EXPECT_EQ(r.code, 1) << c.blocked;
    EXPECT_NE(r.err.find((dir / c.blocked).string() + c.says), std::string::npos) << r.err;
    // No highlight marks or centring codes of the message boxes.
    EXPECT_EQ(r.err.find('~'), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find('\x03'), std::string::npos) << r.err;
    EXPECT_TRUE(std::filesystem::is_regular_file(dir / c.stillWritten)) << c.blocked;
  }
}

TEST(BatchCommandTest, ModelNamesOfUpTo255BytesGetTheirGraphFiles) {
  for (const std::size_t length : {251u, 252u, 255u}) {
    test::TempDir dir;
    const std::string stem(length - 4, 'l');
    const std::string model = writeModel(dir, stem + ".MOD", "t FOR (0, 1, 0.1);\n a V(0, 1);\n OUTPUT a;\nnext;\n");
    const Outcome r = runBatch({model});
    EXPECT_EQ(r.code, 0) << length << ": " << r.err;
    EXPECT_EQ(loadGraph((dir / (stem + ".GR1")).string()).Code, kGraphLoaded) << length;
  }
}

TEST(BatchCommandTest, GeneratedFilesGoToTheTempDirectory) {
  test::TempDir dir;
  test::TempDir out;
  const std::string model = writeModel(dir, "T.MOD",
                                       "t FOR (0, 1, 0.01);\n a V(0, 1);\n OUTPUT a;\nnext;\n");
  const Outcome r = runBatch({"-T" + out.path().string(), model});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_TRUE(std::filesystem::exists(out / "T.GR1"));
  EXPECT_FALSE(std::filesystem::exists(dir / "T.GR1"));
}

TEST(BatchCommandTest, PicturesAreDrawnAtTheGivenSize) {
  test::TempDir dir;
  const auto model = dir / "TABLES.MOD";
  std::filesystem::copy_file(test::sourceDir() / "examples" / "TABLES.MOD", model);
  const Outcome r = runBatch({"--png", "320x240", model.string()});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string png = (dir / "TABLES.GR1.png").string();
  EXPECT_NE(r.out.find(png + ": picture 320x240"), std::string::npos) << r.out;
  std::string error;
  const auto picture = readPng(png, &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 240);
  // The three curves are drawn in the first curve colours (white, yellow, ...).
  int white = 0, yellow = 0;
  for (int y = 0; y < 240; ++y) {
    for (int x = 0; x < 320; ++x) {
      white += picture->getPixel(x, y) == 15;
      yellow += picture->getPixel(x, y) == 14;
    }
  }
  EXPECT_GT(white, 100);
  EXPECT_GT(yellow, 100);
}

TEST(BatchCommandTest, TablesOfEveryGraphStayApart) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "TWO.MOD",
                                       "t FOR (0, 1, 0.5);\n"
                                       " a V(0, 1);\n"
                                       " b V(0, 2);\n"
                                       " OUTPUT a;\n"
                                       " StepOut 0.5;\n"
                                       " OUTPUT b;\n"
                                       " StepOut 0.5;\n"
                                       "next;\n");
  const Outcome r = runBatch({"--table", model});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string first = test::readFileText(dir / "TWO.GR1.txt");
  const std::string second = test::readFileText(dir / "TWO.GR2.txt");
  // Header lines, then one row per point: time and value in 16-character fields.
  EXPECT_NE(first.find("             0.5               1\r\n"), std::string::npos) << first;
  EXPECT_NE(second.find("             0.5               2\r\n"), std::string::npos) << second;
}

// A run of sixteen curves over many magnitudes (fractions, whole numbers up
// to 16 digits, exponent forms, zeros, both signs) gives the graph file and
// the table that the program has always written for it, byte for byte.
TEST(BatchCommandTest, SixteenCurvesGiveTheirGraphFileAndTableByteForByte) {
  test::TempDir dir;
  const auto fixtures = test::fixturePath("app/sixteen");
  std::filesystem::copy_file(fixtures / "SIXTEEN.MOD", dir / "SIXTEEN.MOD");
  const Outcome r = runBatch({"--table", (dir / "SIXTEEN.MOD").string()});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_EQ(test::readFileBytes(dir / "SIXTEEN.GR1"), test::readFileBytes(fixtures / "SIXTEEN.GR1"));
  EXPECT_EQ(test::readFileText(dir / "SIXTEEN.GR1.txt"), test::readFileText(fixtures / "SIXTEEN.GR1.txt"));
}

// --csv writes every graph's CSV table beside it; --utf8 turns the listing
// and the text tables into UTF-8 (the CSV is UTF-8 anyway).
TEST(BatchCommandTest, CsvTablesAndUtf8Listings) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "C.MOD",
                                       "t FOR (0, 1, 0.5);\n"
                                       " скор V(0, 1);\n"
                                       " OUTPUT скор;\n"
                                       " StepOut 0.5;\n"
                                       "next;\n");
  Outcome r = runBatch({"--csv", model});
  ASSERT_EQ(r.code, 0) << r.err;
  const std::string csv = (dir / "C.GR1.csv").string();
  EXPECT_NE(r.out.find(csv + ": csv\n"), std::string::npos) << r.out;
  EXPECT_EQ(test::readFileText(csv), "T,скор\r\n0,1\r\n0.5,1\r\n1,1\r\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "C.GR1.txt"));
  EXPECT_NE(test::readFileText(dir / "C.PRN").find(utf8ToCp866("?VELMO-I-Распечатка")), std::string::npos);

  r = runBatch({"--utf8", "--table", model});
  ASSERT_EQ(r.code, 0) << r.err;
  EXPECT_NE(test::readFileText(dir / "C.PRN").find("?VELMO-I-Распечатка"), std::string::npos);
  EXPECT_NE(test::readFileText(dir / "C.GR1.txt").find("скор\r\n"), std::string::npos);
}

// A model in UTF-8 runs as its code page 866 twin does; its errors are
// placed in characters, and a character code page 866 lacks is one.
TEST(BatchCommandTest, Utf8ModelsAndTheirErrorPositions) {
  const std::string text = "{ модель }\nt FOR (0, 1, 0.5);\n скор V(0, 1);\n OUTPUT скор;\nnext;\n";
  for (const std::string& bytes : {text, utf8ToCp866(text)}) {
    test::TempDir dir;
    const Outcome r = runBatch({writeModel(dir, "U.MOD", bytes)});
    EXPECT_EQ(r.code, 0) << r.err;
    EXPECT_NE(r.out.find(": 1 curves, 3 samples"), std::string::npos) << r.out;
  }
  const ErrorCase cases[] = {
      {"after Cyrillic", "{ щ }y 5;\n", "1:8: неправильное имя переменной\n"},
      {"no code page 866 form", "x = 1; { 5 € }\n", "1:12: символа U+20AC нет в кодовой странице 866\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    test::TempDir dir;
    const std::string model = writeModel(dir, "M.MOD", c.text);
    const Outcome r = runBatch({model});
    EXPECT_EQ(r.code, 1);
    EXPECT_EQ(r.err, model + ":" + c.message);
  }
  // The same in a protocol: a UTF-8 protocol is read, and its error stands
  // at the character in the protocol file.
  test::TempDir dir;
  const std::string protocol = writeModel(dir, "P.PRO", "усил = 2;\nb = усил + €;\n");
  const std::string model = writeModel(dir, "M.MOD", kModelWithProtocol);
  const Outcome r = runBatch({model});
  EXPECT_EQ(r.code, 1);
  EXPECT_EQ(r.err.rfind(protocol + ":2:12:", 0), 0u) << r.err;
  writeModel(dir, "P.PRO", "усил = 2;\nb = усил + 1;\n");
  EXPECT_EQ(runBatch({model}).code, 0);
}

TEST(BatchCommandTest, BadUsageExitsTwo) {
  EXPECT_EQ(runBatch({"--png", "0x0", "a.MOD"}).code, 2);
  EXPECT_EQ(runBatch({"--png"}).code, 2);
  EXPECT_EQ(runBatch({}).code, 2);
  EXPECT_EQ(runBatch({"a.MOD", "b.MOD"}).code, 2);
  EXPECT_EQ(runBatch({"--no-such-option", "a.MOD"}).code, 2);
}

}  // namespace
}  // namespace velmo
