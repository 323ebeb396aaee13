// velmo --batch on research models: the result file and its summary, the
// same file for any number of threads, continuing and starting anew, the
// table, and a research error after which the computed nodes are kept.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "model/core/cp866.h"
#include "research/research_state.h"
#include "tests/app/command_outcome.h"
#include "tests/support/test_support.h"
#include "ui/platform/png_image.h"

namespace velmo {
namespace {

test::CommandOutcome runBatch(std::vector<std::string> args) {
  args.insert(args.begin(), "--batch");
  return test::runCommand(runBatchCommand, std::move(args));
}

std::string writeModel(const test::TempDir& dir, const std::string& name, const std::string& text) {
  const std::string path = (dir / name).string();
  std::ofstream(path, std::ios::binary) << utf8ToCp866(text);
  return path;
}

// Two parameters, a random source reseeded per node and an equation: the
// nodes' values must not depend on the thread that computed them.
constexpr const char* kGridModel = R"(k FOR (0.5, 4, 0.25);
  d FOR (0.1, 1.5, 0.1);
    t FOR (0, 4, 0.01);
      w  V(0, 1);
      e  SUM(1, -1) (w y);
      u  U(k*d) (e);
      y  L(1/p2+0.5p+1) (u);
      mx MAXIN(0, 100) (y);
      r  RND(0, 1, 0.1, 0, 0, 0, -1, 1);
      x  EQN (0, 2, 1E-6, 1E-9) x*x-y-1;
    next;
    RESEARCH mx, x, r;
  next;
next;
)";

int loadedNodes(const std::string& rsh) {
  ResearchState state(rsh);
  std::string error;
  EXPECT_TRUE(state.LoadResearch(rsh, error)) << error;
  return state.StoredNodes;
}

TEST(BatchResearchTest, TheResultFileIsTheSameForOneAndEightThreads) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "GRID.MOD", kGridModel);
  const std::string rsh = (dir / "GRID.RSH").string();
  const auto one = runBatch({"--jobs", "1", model});
  ASSERT_EQ(one.code, 0) << one.err;
  EXPECT_EQ(one.out, rsh + ": 225 nodes, 0 failed, 0 in the error zone\n");  // 15 x 15 grid
  const auto first = test::readFileBytes(rsh);
  const auto eight = runBatch({"--jobs", "8", "--fresh", model});
  ASSERT_EQ(eight.code, 0) << eight.err;
  EXPECT_EQ(test::readFileBytes(rsh), first);
  EXPECT_EQ(loadedNodes(rsh), 225);
}

// Whether some node of the file carries `value` as its first criterion.
bool hasMarkedNode(const std::string& rsh, float value) {
  ResearchState state(rsh);
  std::string error;
  EXPECT_TRUE(state.LoadResearch(rsh, error)) << error;
  for (const ResultNode* list : {state.NewNodes.head, state.PlacedNodes.head}) {
    for (const ResultNode* n = list; n; n = n->Next) {
      if (n->Value[3] == value) return true;
    }
  }
  return false;
}

// Takes ten nodes out of the file and marks one that stays.
void thinOut(const std::string& rsh) {
  ResearchState state(rsh);
  std::string error;
  ASSERT_TRUE(state.LoadResearch(rsh, error)) << error;
  for (int k = 0; k < 10; ++k) state.DeleteNode(state.PlacedNodes.head);
  state.PlacedNodes.head->Value[3] = 999;
  state.Modified = true;
  ASSERT_TRUE(state.SaveResearch(false));
  ASSERT_EQ(loadedNodes(rsh), 215);
}

TEST(BatchResearchTest, AnUpToDateFileIsContinuedAndFreshStartsAnew) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "GRID.MOD", kGridModel);
  const std::string rsh = (dir / "GRID.RSH").string();
  ASSERT_EQ(runBatch({model}).code, 0);

  // Continued: only the missing nodes are computed, the marked one stays.
  thinOut(rsh);
  const auto continued = runBatch({"--jobs", "3", model});
  ASSERT_EQ(continued.code, 0) << continued.err;
  EXPECT_EQ(loadedNodes(rsh), 225);
  EXPECT_TRUE(hasMarkedNode(rsh, 999));
  EXPECT_TRUE(std::filesystem::exists(dir / "GRID.BAK"));

  // --fresh computes every node again.
  thinOut(rsh);
  ASSERT_EQ(runBatch({"--fresh", model}).code, 0);
  EXPECT_EQ(loadedNodes(rsh), 225);
  EXPECT_FALSE(hasMarkedNode(rsh, 999));

  // So does a model newer than its result file.
  thinOut(rsh);
  std::filesystem::last_write_time(model, std::filesystem::last_write_time(rsh) + std::chrono::hours(1));
  ASSERT_EQ(runBatch({model}).code, 0);
  EXPECT_FALSE(hasMarkedNode(rsh, 999));
}

// --max-time ends the round after the batch in which time ran out: the
// nodes so far are saved and summed up (exit 0), and the next run
// completes the file to the bytes of one run in one go.
TEST(BatchResearchTest, ATimeLimitedRoundKeepsItsNodesAndTheNextRunCompletesThem) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "GRID.MOD", kGridModel);
  const std::string rsh = (dir / "GRID.RSH").string();
  ASSERT_EQ(runBatch({"--jobs", "1", model}).code, 0);
  const auto whole = test::readFileBytes(rsh);

  const auto limited = runBatch({"--jobs", "1", "--fresh", "--max-time", "0.000001", model});
  ASSERT_EQ(limited.code, 0) << limited.err;
  EXPECT_EQ(limited.err, rsh + ": stopped after 1e-06 s (--max-time), 1 nodes kept\n");
  EXPECT_EQ(limited.out, rsh + ": 1 nodes, 0 failed, 0 in the error zone\n");
  EXPECT_EQ(loadedNodes(rsh), 1);

  const auto rest = runBatch({"--jobs", "4", model});
  ASSERT_EQ(rest.code, 0) << rest.err;
  EXPECT_EQ(loadedNodes(rsh), 225);
  EXPECT_EQ(test::readFileBytes(rsh), whole);
}

TEST(BatchResearchTest, TableHasAHeaderOfAxisNamesAndOneNodeALine) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "R.MOD", R"(a FOR [0, 1, 3];
  t FOR (0, 1, 0.5);
    f = a*2 + t;
  next;
  RESEARCH f;
next;
)");
  const auto run = runBatch({"--table", "-T" + dir.path().string() + "/out", model});
  ASSERT_EQ(run.code, 1);  // the directory does not exist yet
  std::filesystem::create_directory(dir / "out");
  const auto ok = runBatch({"--table", "-T" + (dir / "out").string(), model});
  ASSERT_EQ(ok.code, 0) << ok.err;
  // The list 0, 1, 3 gives the grid 0, 1, 2, 3; f is a*2 + 1 at the end.
  EXPECT_EQ(test::readFileText(dir / "out" / "R.RSH.txt"),
            "a\tf\tstate\r\n0\t1\t0\r\n1\t3\t0\r\n2\t5\t0\r\n3\t7\t0\r\n");
}

// --csv writes the same header and lines as comma-separated values beside
// the result file; --utf8 turns a Cyrillic axis name of the text table into UTF-8.
TEST(BatchResearchTest, CsvAndUtf8TablesOfAResearch) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "R.MOD", R"(усил FOR [0, 1, 3];
  t FOR (0, 1, 0.5);
    f = усил*0.5 + t;
  next;
  RESEARCH f;
next;
)");
  const auto run = runBatch({"--csv", "--table", "--utf8", model});
  ASSERT_EQ(run.code, 0) << run.err;
  EXPECT_NE(run.out.find("R.RSH.csv: csv\n"), std::string::npos) << run.out;
  EXPECT_EQ(test::readFileText(dir / "R.RSH.csv"),
            "усил,f,state\r\n0,1,0\r\n1,1.5,0\r\n2,2,0\r\n3,2.5,0\r\n");
  EXPECT_EQ(test::readFileText(dir / "R.RSH.txt"),
            "усил\tf\tstate\r\n0\t1\t0\r\n1\t1.5\t0\r\n2\t2\t0\r\n3\t2.5\t0\r\n");
}

TEST(BatchResearchTest, AResearchErrorKeepsTheNodesAndExitsWithTheMessage) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "E.MOD", R"(a FOR (1, 3, 1);
  t FOR (0, 1, 0.5);
    f = a + t;
  next;
  RESEARCH f, nosuch;
next;
)");
  const auto run = runBatch({model});
  EXPECT_EQ(run.code, 1);
  const std::string rsh = (dir / "E.RSH").string();
  EXPECT_EQ(run.err, rsh + ": в RESEARCH ссылка на несуществующий элемент nosuch\n");
  // The node added before the missing criterion was found is saved.
  EXPECT_EQ(loadedNodes(rsh), 1);
}

TEST(BatchResearchTest, TheStudyExampleComputesItsGrid) {
  test::TempDir dir;
  const std::string model = (dir / "STUDY.MOD").string();
  std::filesystem::copy_file(test::sourceDir() / "examples" / "STUDY.MOD", model);
  const auto run = runBatch({"--jobs", "4", model});
  ASSERT_EQ(run.code, 0) << run.err;
  // 16 x 16 nodes; the largest gains with the shortest integral times run away.
  EXPECT_EQ(run.out.rfind((dir / "STUDY.RSH").string() + ": 256 nodes, 0 failed, ", 0), 0u) << run.out;
  EXPECT_EQ(run.out.find(", 0 in the error zone"), std::string::npos) << run.out;
}

// A research continued from its file, whether nothing or some nodes were
// missing, ends with the bytes of the research computed in one go.
TEST(BatchResearchTest, AContinuedStudyEndsWithTheBytesOfOneRun) {
  test::TempDir dir;
  const std::string model = (dir / "STUDY.MOD").string();
  std::filesystem::copy_file(test::sourceDir() / "examples" / "STUDY.MOD", model);
  const std::string rsh = (dir / "STUDY.RSH").string();
  ASSERT_EQ(runBatch({"--jobs", "4", model}).code, 0);
  const auto whole = test::readFileBytes(rsh);
  ASSERT_EQ(runBatch({"--jobs", "4", model}).code, 0);
  EXPECT_EQ(test::readFileBytes(rsh), whole);
  {
    ResearchState state(rsh);
    std::string error;
    ASSERT_TRUE(state.LoadResearch(rsh, error)) << error;
    for (int k = 0; k < 10; ++k) state.DeleteNode(state.PlacedNodes.head);
    state.Modified = true;
    ASSERT_TRUE(state.SaveResearch(false));
  }
  ASSERT_EQ(runBatch({"--jobs", "4", model}).code, 0);
  EXPECT_EQ(test::readFileBytes(rsh), whole);
}

TEST(BatchResearchTest, AModelWithAnEquationRunsToItsGraph) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "EQ.MOD", R"(t FOR (0, 1, 0.25);
  x EQN (0, 2, 1E-7, 1E-9) x*x-t-1;
  OUTPUT x;
next;
)");
  const auto run = runBatch({"--table", model});
  ASSERT_EQ(run.code, 0) << run.err;
  const std::string table = test::readFileText(dir / "EQ.GR1.txt");
  // The last row holds x = sqrt(2) at t = 1.
  EXPECT_NE(table.find("1.414"), std::string::npos) << table;
}

TEST(BatchResearchTest, BadJobsAndCompileErrorsAreReported) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "C.MOD", "a FOR (1, 3, 1);\n t FOR (0,1,0.5);\n next;\n RESEARCH ;\nnext;\n");
  EXPECT_EQ(runBatch({"--jobs", "0", model}).code, 2);
  const auto run = runBatch({model});
  EXPECT_EQ(run.code, 1);
  EXPECT_NE(run.err.find("C.MOD:4:"), std::string::npos) << run.err;
  EXPECT_NE(run.err.find("слишком мало показателей"), std::string::npos) << run.err;
}

#if !VELMO_HAVE_MPI
// (With MPI the option is tried under mpirun by the MPI tests.)
TEST(BatchResearchTest, MpiIsRefusedByABuildWithoutIt) {
  test::TempDir dir;
  const std::string model = writeModel(dir, "GRID.MOD", kGridModel);
  const auto run = runBatch({"--mpi", model});
  EXPECT_EQ(run.code, 2);
  EXPECT_EQ(run.err, "velmo: this build has no MPI support (--mpi)\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "GRID.RSH"));
}
#endif

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(BatchResearchTest, PngDrawsThePlaneWithTheIsolinesOfEveryCriterion) {
  test::TempDir dir;
  const std::string model = (dir / "GRID.MOD").string();
  std::filesystem::copy_file(test::fixturePath("app/research/GRID.MOD"), model);
  const auto run = runBatch({"--png", "320x200", model});
  ASSERT_EQ(run.code, 0) << run.err;
  // Without the picture the triangles are not built during the round:
  // the result file is the same.
  const std::string withPicture = test::readFileText((dir / "GRID.RSH").string());
  const auto plain = runBatch({"--fresh", model});
  ASSERT_EQ(plain.code, 0) << plain.err;
  EXPECT_EQ(test::readFileText((dir / "GRID.RSH").string()), withPicture);
  std::string error;
  const auto picture = readPng(dir / "GRID.RSH.png", &error);
  ASSERT_TRUE(picture) << error;
  EXPECT_EQ(picture->width(), 320);
  EXPECT_EQ(picture->height(), 200);
  int f = 0, g = 0;
  for (std::uint8_t p : picture->pixels()) {
    f += p == 15;  // criterion 1
    g += p == 14;  // criterion 2
  }
  EXPECT_GT(f, 200);
  EXPECT_GT(g, 200);
}

}  // namespace
}  // namespace velmo
