// The research result file: its layout, a round trip, the saves with and
// without questions, and files that must be refused.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "io/compressed_file_stream.h"
#include "model/core/cp866.h"
#include "research/result_file.h"
#include "tests/research/research_fixture.h"

namespace velmo {
namespace {

using Stream = CompressedFileStream;

// The bytes inside the file's compressed unit, `count` of them.
std::vector<std::uint8_t> unitBytes(const std::string& path, std::size_t count) {
  auto s = Stream::Open(path, Stream::kOpenRead, 4096, 4352);
  EXPECT_TRUE(s && s->StreamStatus() == Stream::kOk);
  EXPECT_EQ(s->ReadI16(), 1);  // the format word
  s->BeginUnit(Stream::kReadingUnit);
  std::vector<std::uint8_t> bytes(count);
  s->Read(bytes.data(), count);
  EXPECT_EQ(s->StreamStatus(), Stream::kOk);
  return bytes;
}

// Writes a unit holding `bytes` after the format word.
void writeUnit(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  auto s = Stream::Open(path, Stream::kCreate, 4096, 4352);
  s->WriteI16(1);
  s->BeginUnit(Stream::kWritingUnit);
  s->Write(bytes.data(), bytes.size());
  s->EndUnit();
  s->Close();
}

std::int16_t i16At(const std::vector<std::uint8_t>& b, std::size_t at) {
  return static_cast<std::int16_t>(b[at] | b[at + 1] << 8);
}

std::unique_ptr<test::CompiledResearch> finishedGrid() {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 3, 1);\n b FOR [1, 2, 4];\n  t FOR (0, 1, 0.5);\n   f = a*b + t;\n"
      "   err = a - 3;\n  next;\n  RESEARCH f, t:0 - err;\n next;\nnext;");
  EXPECT_TRUE(r->compiled()) << r->message();
  r->runRound();
  return r;
}

TEST(ResultFile, TheRecordLiesAtItsOffsetsAndAnEmptyListIsFourZeroBytes) {
  auto r = finishedGrid();
  ResearchState& s = r->state();
  ASSERT_EQ(s.record().Status, rsFinished);
  ASSERT_TRUE(std::filesystem::exists(s.resultFile()));  // saved at the end of the round
  EXPECT_EQ(std::filesystem::path(s.resultFile()).filename(), "MODEL.RSH");
  const auto b = unitBytes(s.resultFile(), kResearchRecordBytes + 2 + 4);
  EXPECT_EQ(i16At(b, 0), 2);     // ParamCount
  EXPECT_EQ(i16At(b, 2), 2);     // CriterionCount
  EXPECT_EQ(b[4], 6);            // AxisName[1]: length byte, then "a     "
  EXPECT_EQ(b[5], 'a');
  EXPECT_EQ(b[4 + 7 * 3 + 1], 't');  // AxisName[4]
  EXPECT_EQ(b[229], 1);          // CriterionSignal[2]: t:0 + 1
  EXPECT_EQ(i16At(b, 244), 3);   // NodeCount[1]
  EXPECT_EQ(i16At(b, 246), 4);   // NodeCount[2]: 1, 2, 3, 4
  EXPECT_EQ(i16At(b, 1524), 2);  // AxisX
  EXPECT_EQ(i16At(b, 1526), 1);  // AxisY
  EXPECT_EQ(b[9725], rsFinished);
  EXPECT_EQ(i16At(b, 9728), 1);  // ErrorFlagCount
  EXPECT_EQ(b[9731], 'e');       // ErrorFlagName[1]
  // The two texts of the replacement rule are absent: a 0 byte each.
  EXPECT_EQ(b[kResearchRecordBytes], 0);
  EXPECT_EQ(b[kResearchRecordBytes + 1], 0);

  // A research whose NewNodes is empty stores it as 4 zero bytes.
  auto one = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(one->compiled());
  one->runRound();
  ASSERT_EQ(one->state().NewNodes.head, nullptr);
  const auto e = unitBytes(one->state().resultFile(), kResearchRecordBytes + 2 + 4 + 4);
  EXPECT_EQ(std::vector<std::uint8_t>(e.begin() + kResearchRecordBytes + 2, e.begin() + kResearchRecordBytes + 6),
            std::vector<std::uint8_t>(4, 0));
  EXPECT_NE(e[kResearchRecordBytes + 6], 0);  // PlacedNodes announces its nodes
}

TEST(ResultFile, ARoundTripKeepsTheRecordNodesTextsAndLabels) {
  auto r = finishedGrid();
  ResearchState& s = r->state();
  s.ConditionText = "a>1";
  s.ReplacementText = "0";
  s.LevelText[1] = "1, 2 3";
  s.record().LabelsShown = 1;
  std::vector<std::uint8_t> label(32, 7);
  label.push_back(3);
  for (char c : std::string("f=1")) label.push_back(std::uint8_t(c));
  s.labels = {{4, label}, {0, label}, {15, label}};  // colour 0: an isoline of criterion 16
  s.Modified = true;
  ASSERT_TRUE(s.SaveResearch(false));

  ResearchState back(s.resultFile());
  std::string error;
  ASSERT_TRUE(back.LoadResearch(s.resultFile(), error)) << error;
  EXPECT_TRUE(error.empty()) << error;
  EXPECT_EQ(back.StoredNodes, s.StoredNodes);
  EXPECT_EQ(back.record().NodeCount[2], 4);
  EXPECT_EQ(back.record().AxisName, s.record().AxisName);
  EXPECT_EQ(back.record().RangeMax, s.record().RangeMax);
  EXPECT_EQ(back.record().NodeMask, s.record().NodeMask);
  EXPECT_EQ(back.ConditionText, s.ConditionText);
  EXPECT_EQ(back.ReplacementText, s.ReplacementText);
  EXPECT_EQ(back.LevelText[1], s.LevelText[1]);
  EXPECT_FALSE(back.LevelText[2]);
  ASSERT_EQ(back.labels.size(), 3u);
  EXPECT_EQ(back.labels[1].colour, 0);
  EXPECT_EQ(back.labels[2].colour, 15);
  EXPECT_EQ(back.labels[2].record, label);
  EXPECT_FALSE(back.Modified);
  // Every node comes back with its state and values; the lists are sorted
  // again as after a compile, which gives the same lists here.
  auto states = [](const ResearchState& st) {
    std::vector<std::pair<int, std::vector<float>>> out;
    for (const ResultNode* n : test::allNodes(st)) out.push_back({n->State, n->Value});
    std::sort(out.begin(), out.end());
    return out;
  };
  EXPECT_EQ(states(back), states(s));
  std::vector<int> triangles[2];
  for (const Triangle* t = s.triangles(); t; t = t->Next) triangles[0].push_back(int(t->order));
  for (const Triangle* t = back.triangles(); t; t = t->Next) triangles[1].push_back(int(t->order));
  EXPECT_EQ(triangles[0].size(), triangles[1].size());
}

TEST(ResultFile, TheFirstSavesOfANewResearchNeedNoBackup) {
  // Without a result file there is nothing to keep as the backup: the save
  // asks only whether to save, and the automatic save does not strand the
  // data in the temporary file.
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(r->compiled());
  ResearchState& s = r->state();
  s.ResearchStep(*r->worker);
  ASSERT_TRUE(s.Modified);
  ASSERT_TRUE(s.SaveResearch(true));
  ASSERT_EQ(r->port.confirmations.size(), 1u);
  EXPECT_EQ(cp866ToUtf8(r->port.confirmations[0]), "\x03Сохранить исследование?");
  EXPECT_TRUE(std::filesystem::exists(s.resultFile()));
  EXPECT_FALSE(std::filesystem::exists(ResearchTemporaryFile(s.resultFile())));
  EXPECT_FALSE(std::filesystem::exists(ResearchBackupFile(s.resultFile())));
  EXPECT_FALSE(s.Modified);

  auto fresh = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  fresh->port.clock = 100000;  // the first node comes 1000 s after the start
  fresh->state().ResearchStep(*fresh->worker);
  EXPECT_TRUE(std::filesystem::exists(fresh->state().resultFile()));
  EXPECT_FALSE(std::filesystem::exists(ResearchTemporaryFile(fresh->state().resultFile())));
  EXPECT_FALSE(fresh->state().Modified);

  // A later save keeps the previous file as the backup.
  fresh->state().ResearchStep(*fresh->worker);
  const auto before = test::readFileBytes(fresh->state().resultFile());
  ASSERT_TRUE(fresh->state().SaveResearch(false));
  EXPECT_EQ(test::readFileBytes(ResearchBackupFile(fresh->state().resultFile())), before);
}

TEST(ResultFile, AnswersToTheSaveQuestion) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 2, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(r->compiled());
  r->state().Modified = true;
  r->port.answerYesNoCancel = 0;  // No: success without a file
  EXPECT_TRUE(r->state().SaveResearch(true));
  EXPECT_FALSE(std::filesystem::exists(r->state().resultFile()));
  r->port.answerYesNoCancel = -1;  // Cancel: failure
  EXPECT_FALSE(r->state().SaveResearch(true));
  EXPECT_TRUE(r->state().Modified);
}

TEST(ResultFile, AFailedWriteLeavesTheResultFileAsItWas) {
  auto r = finishedGrid();
  ResearchState& s = r->state();
  const auto before = test::readFileBytes(s.resultFile());
  // The temporary cannot be created: a directory stands in its place.
  std::filesystem::create_directory(ResearchTemporaryFile(s.resultFile()));
  s.Modified = true;
  EXPECT_FALSE(s.SaveResearch(true));
  ASSERT_FALSE(r->port.errors.empty());
  EXPECT_EQ(cp866ToUtf8(r->port.errors.back()).rfind("\x03Ошибка при сохранении исследования! Неудачная попытка в файле ", 0), 0u);
  EXPECT_EQ(test::readFileBytes(s.resultFile()), before);
  EXPECT_TRUE(s.Modified);
}

TEST(ResultFile, FilesThatFailTheChecksAreRefusedWithTheirName) {
  auto r = finishedGrid();
  const std::string good = r->state().resultFile();
  const auto record = unitBytes(good, kResearchRecordBytes);
  struct Case {
    const char* name;
    std::size_t offset;
    std::int16_t value;
  };
  const Case cases[] = {{"17 parameters", 0, 17},        {"no criterion", 2, 0},
                        {"17 criteria", 2, 17},          {"17 flags", 9728, 17},
                        {"AxisX beyond the axes", 1524, 5}, {"AxisY 0", 1526, 0},
                        {"4097 grid values", 244, 4097},   {"odometer off the grid", 1364, 9}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto bytes = record;
    bytes[c.offset] = std::uint8_t(c.value & 0xFF);
    bytes[c.offset + 1] = std::uint8_t(c.value >> 8);
    const std::string path = (r->dir / "BAD.RSH").string();
    writeUnit(path, bytes);
    ResearchState state(path);
    std::string error;
    EXPECT_FALSE(state.LoadResearch(path, error));
    EXPECT_EQ(error.rfind(path + ": ", 0), 0u) << error;
  }
  // Cut short: the nodes read so far stay, the status says the error.
  const auto whole = test::readFileBytes(good);
  const std::string cut = (r->dir / "CUT.RSH").string();
  std::ofstream(cut, std::ios::binary).write(reinterpret_cast<const char*>(whole.data()),
                                             std::streamsize(whole.size() - 20));
  ResearchState state(cut);
  std::string error;
  EXPECT_TRUE(state.LoadResearch(cut, error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(state.record().Status, rsError);
  EXPECT_LT(state.StoredNodes, r->state().StoredNodes);
  // Not a result file at all.
  const std::string text = (r->dir / "TEXT.RSH").string();
  std::ofstream(text) << "hello";
  ResearchState other(text);
  EXPECT_FALSE(other.LoadResearch(text, error));
  EXPECT_FALSE(other.LoadResearch((r->dir / "NONE.RSH").string(), error));
}

TEST(ResultFile, ALoadedResearchContinuesWhereItStood) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 6, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(r->compiled());
  for (int k = 0; k < 3; ++k) r->state().ResearchStep(*r->worker);
  ASSERT_TRUE(r->state().SaveResearch(false));
  auto again = test::CompiledResearch::fromFile(r->modelFile, true, r->dir.path().string());
  ASSERT_TRUE(again->compiled()) << again->message();
  EXPECT_TRUE(again->state().loadedFromFile());
  EXPECT_EQ(again->state().StoredNodes, 3);
  // Only the missing nodes are computed: three steps and the round's end.
  EXPECT_EQ(again->runRound(), 4);
  EXPECT_EQ(again->state().StoredNodes, 6);
}

TEST(ResultFile, AResultFileOfOtherLoopsIsNotContinued) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 3, 1);\n t FOR (0, 1, 0.5);\n  f = a;\n next;\n RESEARCH f;\nnext;");
  ASSERT_TRUE(r->compiled());
  r->runRound();
  ASSERT_TRUE(std::filesystem::exists(r->state().resultFile()));
  // The model now has its parameter under another name, and then two.
  for (const char* text : {"b FOR (1, 3, 1);\n t FOR (0, 1, 0.5);\n  f = b;\n next;\n RESEARCH f;\nnext;",
                           "a FOR (1, 3, 1);\n b FOR (1, 2, 1);\n  t FOR (0, 1, 0.5);\n   f = a;\n  next;\n"
                           "  RESEARCH f;\n next;\nnext;"}) {
    std::ofstream(r->modelFile, std::ios::binary) << text;
    auto again = test::CompiledResearch::fromFile(r->modelFile, true, r->dir.path().string());
    EXPECT_FALSE(again->compiled());
    EXPECT_EQ(again->message(), "файл результатов исследования (RSH) не соответствует циклам модели");
  }
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// A damaged file whose nodes hold values that are no numbers: placing them
// once put a node into the placed list twice, and the list ran into itself.
TEST(ResultFile, NodesThatAreNoNumbersLoadWithoutALoop) {
  const std::string path = test::fixturePath("research/NAN_NODES.RSH").string();
  ResearchState state(path);
  std::string error;
  state.LoadResearch(path, error);  // either answer will do; it must come back
  EXPECT_EQ(state.NewNodes.count() + state.PlacedNodes.count(), state.StoredNodes);
}

}  // namespace
}  // namespace velmo
