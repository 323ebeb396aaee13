/*
 * Checks turning a raw file of 32-bit floats into a graph view. The first two numbers give the
 * curve count and the order mode, and each record after them holds a time and one value per curve.
 * The tests write small files into a temporary directory, import them by a request such as
 * "/M:name" and look at the code and the view that come back, first directly and then through
 * OpenGraphFile, which also takes plain file names.
 */
#include "graphs/graph_import.h"

#include <gtest/gtest.h>

#include <bit>
#include <fstream>

#include "graphs/graph_open.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// Puts out each float low byte first whatever the host's byte order, so 1.0f becomes 00 00 80 3F.
// The extra zero bytes leave a record unfinished at the end.
void writeSingles(const std::string& path, const std::vector<float>& values, int extraBytes = 0) {
  std::ofstream out(path, std::ios::binary);
  for (float v : values) {
    const auto b = std::bit_cast<std::uint32_t>(v);
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(b >> (8 * i)));
  }
  for (int i = 0; i < extraBytes; ++i) out.put('\0');
}

class GraphImportTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name) { return (dir_ / name).string(); }
  MemoryBudget budget_;
  test::TempDir dir_;
};

TEST_F(GraphImportTest, ReadsRecordsOfTimeAndValues) {
  // 2 curves, Track; three records and half of a fourth.
  writeSingles(path("run.dat"), {2.9f, 7, 0, 1, 10, 0.5f, 2, 20, 1, 3, -30, 1.5f}, 6);
  // The count 2.9 is cut to 2, so a record takes 3 floats or 12 bytes. The tail has 4 + 6 = 10
  // bytes and is dropped, which is why TimeMax is 1 and not 1.5.
  const GraphLoadResult r = ImportGraph(budget_, "/M:" + path("run.dat"));
  ASSERT_EQ(r.Code, kGraphLoaded);
  const TGraphView& v = *r.View;
  EXPECT_EQ(v.CurveCount, 2);
  EXPECT_EQ(v.OrderMode, kOrderTrack);
  EXPECT_EQ(v.store.SampleCount(), 3);
  EXPECT_EQ(v.store.Record(2)[1], -30.0f);
  EXPECT_EQ(v.Settings().TimeMin, 0.0f);
  EXPECT_EQ(v.Settings().TimeMax, 1.0f);
  EXPECT_EQ(v.Settings().CurveMax[0], 3.0f);
  EXPECT_EQ(v.GraphFile, path("run.grf"));
  EXPECT_EQ(v.Modified, 1);
}

TEST_F(GraphImportTest, CodesOfBadImports) {
  writeSingles(path("eleven.dat"), {11, 8, 0, 1});
  writeSingles(path("mode5.dat"), {1, 5, 0, 1});
  writeSingles(path("nan.dat"), {std::bit_cast<float>(0x7FC00000u), 8});
  writeSingles(path("short.dat"), {3});
  struct Case {
    std::string request;
    int code;
  };
  // The /X request names a file with a bad mode, yet the answer is kGraphBadParameter: the letter
  // is judged before the contents.
  for (const Case& c : {Case{"/M:" + path("eleven.dat"), kGraphBadFormat},
                        Case{"/m:" + path("mode5.dat"), kGraphBadFormat},
                        Case{"/M:" + path("nan.dat"), kGraphBadFormat},
                        Case{"/M:" + path("short.dat"), kGraphBadFormat},
                        Case{"/M:" + path("none.dat"), kGraphCannotOpen}, Case{"/M:", kGraphCannotOpen},
                        Case{"/X:" + path("mode5.dat"), kGraphBadParameter}}) {
    EXPECT_EQ(ImportGraph(budget_, c.request).Code, c.code) << c.request;
  }
  // Two header floats, then 1000 records of a time and 10 values. The header is valid, so the
  // import fails only on memory, and whatever it had charged must be back in the budget.
  std::vector<float> many(2 + 11 * 1000, 1.0f);
  many[0] = 10;
  many[1] = 6;
  writeSingles(path("many.dat"), many);
  MemoryBudget small(2000);
  EXPECT_EQ(ImportGraph(small, "/M:" + path("many.dat")).Code, kGraphNoMemory);
  EXPECT_EQ(small.used(), 0);
}

TEST_F(GraphImportTest, RequestAndNames) {
  EXPECT_EQ(ImportFileName("/M:data.bin"), "data.bin");
  EXPECT_EQ(ImportFileName("/m:runs/data.bin"), "runs/data.bin");
  EXPECT_TRUE(IsImportRequest("/M:x"));
  EXPECT_TRUE(IsImportRequest("/Q"));
  EXPECT_FALSE(IsImportRequest("/mnt/x.GR1"));
  EXPECT_FALSE(IsImportRequest("x.GR1"));
  EXPECT_EQ(ImportFileName("/Q:data.bin"), "");
  EXPECT_EQ(ImportedGraphFile("RUN.DAT"), "RUN.grf");
  // The name is cut at its first dot, not its last.
  EXPECT_EQ(ImportedGraphFile("a.b.c"), "a.grf");
  EXPECT_EQ(ImportedGraphFile("noext"), "noext.grf");
  // The directory's dots are not the file's.
  EXPECT_EQ(ImportedGraphFile("../data.v2/run.dat"), "../data.v2/run.grf");
}

TEST_F(GraphImportTest, OpenGraphFileDispatches) {
  // An empty name gives no view and no error either, so a null View alone does not mean failure.
  EXPECT_EQ(OpenGraphFile(budget_, "").View, nullptr);
  EXPECT_EQ(OpenGraphFile(budget_, "").Code, 0);
  writeSingles(path("ok.dat"), {1, 8, 0, 5});
  const GraphOpenResult imported = OpenGraphFile(budget_, "/M:" + path("ok.dat"));
  ASSERT_NE(imported.View, nullptr);
  EXPECT_EQ(imported.View->store.SampleCount(), 1);
  const GraphOpenResult bad = OpenGraphFile(budget_, "/Z:" + path("ok.dat"));
  EXPECT_EQ(bad.View, nullptr);
  EXPECT_EQ(cp866ToUtf8(bad.Message.Text), "\x03Недопустимый параметр командной строки");
  const GraphOpenResult missing = OpenGraphFile(budget_, path("none.GR1"));
  EXPECT_EQ(missing.Code, kGraphCannotOpen);
  EXPECT_EQ(missing.View, nullptr);
  EXPECT_NE(missing.Message.Text.find("none.GR1"), std::string::npos);
}

}  // namespace
}  // namespace velmo
