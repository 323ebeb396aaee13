/*
 * Checks graph files by sending a TGraphView through SaveGraph and LoadGraph and comparing the two
 * views, or by reading and writing the file's bytes directly. The layout tests use the bare
 * compressed stream, so a mistake shared by saver and loader cannot cancel itself out. Damaged,
 * truncated and oversized input must come back as a load code with a view attached, and a save
 * that fails must leave the earlier file and the view's Modified flag alone. The fixture supplies
 * a temporary directory and a memory budget, and the budget doubles as a leak check.
 */
#include "graphs/graph_file.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <filesystem>
#include <fstream>
#include <random>

#include "io/compressed_file_stream.h"
#include "graphs/graph_settings_block.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Bytes = std::vector<std::uint8_t>;
// Comparing bit patterns tells 0.0 from -0.0 and lets a NaN equal itself, neither of which == on
// floats would do.
std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }

// Opening for output truncates, so the loops below can reuse one file name for inputs of different
// lengths. The stream closes on return, so a LoadGraph that follows sees the whole file.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// Every field a graph file carries, compared bit for bit.
void expectSameGraph(const TGraphView& a, const TGraphView& b) {
  EXPECT_EQ(a.CurveCount, b.CurveCount);
  EXPECT_EQ(a.OrderMode, b.OrderMode);
  // The bound is inclusive because a graph has CurveCount + 1 texts: the title and one legend per
  // curve.
  for (int i = 0; i <= a.CurveCount; ++i) EXPECT_EQ(a.GraphTexts[i], b.GraphTexts[i]) << "text " << i;
  // Comparing the encoded blocks covers the whole 4400-byte settings block without naming each
  // field here.
  EXPECT_EQ(EncodeSettings(a.Settings()), EncodeSettings(b.Settings()));
  // This has to be fatal, since the loop below indexes both stores by the first one's count.
  ASSERT_EQ(a.store.SampleCount(), b.store.SampleCount());
  for (RecordIndex k = 0; k < a.store.SampleCount(); ++k)
    for (int j = 0; j < a.CurveCount; ++j)
      ASSERT_EQ(bits(a.store.Record(k)[j]), bits(b.store.Record(k)[j])) << "record " << k << " curve " << j;
}

// Gives each test its own directory and budget. Views created in a test body are destroyed before
// these members, so the budget outlives the records charged to it.
class GraphFileTest : public ::testing::Test {
 protected:
  // The tests append ".$$$" to this path to find the temporary file that SaveGraph writes.
  std::string path(const std::string& name = "graph.GR1") { return (dir_ / name).string(); }

  // A Time graph of curveCount curves whose second half is missing in
  // every third record.
  std::unique_ptr<TGraphView> sampleGraph(int curveCount, int samples) {
    auto view = std::make_unique<TGraphView>(budget_, curveCount, kOrderTime);
    view->SetGraphTitle(utf8ToCp866("Переходный процесс"));
    // Only even curves get a legend, so the odd ones exercise empty strings between filled ones.
    for (int i = 0; i < curveCount; i += 2) view->SetCurveLegend(i, "y" + std::to_string(i));
    view->Settings().CurveScale[1] = 2.5f;
    view->Settings().AxesFlags = 0x09;  // bit 3 has no meaning but must survive
    std::vector<float> record(static_cast<std::size_t>(curveCount));
    for (int k = 0; k < samples; ++k) {
      // With 5 curves the second half starts at j = 2 (5 / 2), so records 0, 3, 6 and so on hold
      // values for curves 0 and 1 only. Elsewhere the value depends on both k and j: record 1 has
      // -2.99 for curve 0 and -2.98 for curve 1, so swapped curves or records show up.
      for (int j = 0; j < curveCount; ++j)
        record[j] = (k % 3 == 0 && j >= curveCount / 2) ? MissingValue() : 0.01f * k * (j + 1) - 3.0f;
      // A fatal ASSERT cannot be used here, because the function returns a value.
      EXPECT_TRUE(view->AppendSample(0.05 * k, record));
    }
    // Set by hand so that a test can see whether a save clears it or a failed save keeps it.
    view->Modified = 1;
    return view;
  }

  MemoryBudget budget_;
  test::TempDir dir_;
};

// 256 is the largest count the loader takes, and it needs the high byte of the 16-bit count: it is
// stored as 00 01.
TEST_F(GraphFileTest, SaveAndLoadRoundTripOf256Curves) {
  auto view = sampleGraph(256, 300);
  const GraphSaveResult saved = SaveGraph(*view, path());
  ASSERT_TRUE(saved.Ok) << saved.StreamStatus;
  EXPECT_EQ(view->Modified, 0);
  EXPECT_FALSE(std::filesystem::exists(path() + ".$$$"));

  const GraphLoadResult loaded = LoadGraph(budget_, path());
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  expectSameGraph(*view, *loaded.View);
  EXPECT_EQ(loaded.View->GraphFile, path());
  EXPECT_EQ(loaded.View->Modified, 0);
  EXPECT_EQ(loaded.View->LoadError, 0);
  EXPECT_TRUE(IsMissingValue(loaded.View->store.Record(0)[255]));
  // The tail is the index of the last record, 300 - 1.
  EXPECT_EQ(loaded.View->SampleTail(), 299);
}

// The layout read back with the bare stream: header plain, then strings,
// the 4400-byte block and the records in one unit.
TEST_F(GraphFileTest, FileLayoutIsPinned) {
  auto view = std::make_unique<TGraphView>(budget_, 2, kOrderTrack);
  view->SetCurveLegend(1, "v");
  ASSERT_TRUE(view->AppendSample(0.0, std::vector<float>{1.0f, MissingValue()}));
  ASSERT_TRUE(view->AppendSample(1.0, std::vector<float>{-1.0f, 2.0f}));
  ASSERT_TRUE(SaveGraph(*view, path()).Ok);

  const Bytes file = test::readFileBytes(path());
  ASSERT_GT(file.size(), 28u);
  EXPECT_EQ(file[0], 24);
  EXPECT_EQ(std::string(file.begin() + 1, file.begin() + 25), "GrafFormat-QX-06.12.1998");
  EXPECT_EQ(file[25], 2);
  EXPECT_EQ(file[26], 0);
  EXPECT_EQ(file[27], kOrderTrack);

  auto s = CompressedFileStream::Open(path(), CompressedFileStream::kOpenRead, 4096, 4352);
  // Skips the plain header: 1 length byte, 24 characters, 2 bytes of curve count and 1 of order
  // mode. The compressed unit starts right after it.
  s->Seek(28);
  s->BeginUnit(CompressedFileStream::kReadingUnit);
  EXPECT_EQ(s->ReadU8(), 0);  // no title
  EXPECT_EQ(s->ReadU8(), 0);  // no legend for curve 0
  EXPECT_EQ(s->ReadShortString(), "v");
  SettingsBlock block{};
  s->Read(block.data(), block.size());
  EXPECT_EQ(block[settings_offset::SampleCount], 2);
  EXPECT_EQ(block[settings_offset::AxesScaleSeparate], 1);
  // DisplayScale entry 1 (curve 0) is 1.0 = 00 00 80 3F.
  EXPECT_EQ(block[settings_offset::DisplayScale + 4 + 3], 0x3F);
  EXPECT_EQ(block[settings_offset::DisplayScale + 4 + 2], 0x80);
  EXPECT_EQ(s->ReadSingle(), 1.0f);
  EXPECT_TRUE(IsMissingValue(s->ReadSingle()));
  EXPECT_EQ(s->ReadSingle(), -1.0f);
  EXPECT_EQ(s->ReadSingle(), 2.0f);
  s->EndUnit();
  EXPECT_EQ(s->StreamStatus(), 0);
  // Nothing may follow the unit, so the position after the last record is also the end of the
  // file.
  EXPECT_EQ(s->Position(), s->Size());
}

// Each field gets a value whose four bytes differ, so one probed byte pins both offset and byte
// order. TimeMax 0xA1A2A3A4 puts its low byte A4 at offset 8, and the last CurveMax ends with its
// high byte D1 at 3359 + 4·255 + 3 = 4382.
TEST_F(GraphFileTest, SettingsBlockOffsetsFollowTheFieldOrder) {
  GraphSettings s;
  s.SampleCount = 0x01020304;
  s.TimeMax = std::bit_cast<float>(0xA1A2A3A4u);
  s.AxesScaleSeparate = 0x77;
  s.CurveVisible[255] = 0x55;
  s.DisplayScale[256] = std::bit_cast<float>(0xB1B2B3B4u);
  s.CurveScale[0] = std::bit_cast<float>(0xC1C2C3C4u);
  s.CurveMax[255] = std::bit_cast<float>(0xD1D2D3D4u);
  s.YMax = std::bit_cast<float>(0xE1E2E3E4u);
  s.LegendOff = 0x66;
  const SettingsBlock b = EncodeSettings(s);
  EXPECT_EQ(b[0], 0x04);
  EXPECT_EQ(b[3], 0x01);
  EXPECT_EQ(b[8], 0xA4);
  EXPECT_EQ(b[14], 0x77);
  EXPECT_EQ(b[15 + 255], 0x55);
  EXPECT_EQ(b[271 + 4 * 256], 0xB4);
  EXPECT_EQ(b[1299], 0xC4);
  EXPECT_EQ(b[3359 + 4 * 255 + 3], 0xD1);
  EXPECT_EQ(b[4395], 0xE4);
  EXPECT_EQ(b[4399], 0x66);
  // Encoding the decoded block again must give the same bytes, which also covers the fields not
  // probed above.
  EXPECT_EQ(EncodeSettings(DecodeSettings(b)), b);
}

TEST_F(GraphFileTest, EmptyGraphAndEmptyLegends) {
  auto view = std::make_unique<TGraphView>(budget_, 3, kOrderIzometr);
  ASSERT_TRUE(SaveGraph(*view, path()).Ok);
  auto s = CompressedFileStream::Open(path(), CompressedFileStream::kOpenRead, 4096, 4352);
  s->Seek(28);
  s->BeginUnit(CompressedFileStream::kReadingUnit);
  // The filler is nonzero so that a read that left the buffer untouched would fail the comparison.
  Bytes texts(4, 0xEE);
  s->Read(texts.data(), texts.size());
  EXPECT_EQ(texts, Bytes(4, 0));  // CurveCount + 1 zero bytes
  const GraphLoadResult loaded = LoadGraph(budget_, path());
  ASSERT_EQ(loaded.Code, kGraphLoaded);
  EXPECT_EQ(loaded.View->store.SampleCount(), 0);
  EXPECT_EQ(loaded.View->SampleList(), kNoRecord);
  EXPECT_TRUE(IsUnsetTime(loaded.View->Settings().TimeMin));
  expectSameGraph(*view, *loaded.View);
}

TEST_F(GraphFileTest, WrongHeadersAreTheOutdatedFormat) {
  auto view = sampleGraph(2, 5);
  ASSERT_TRUE(SaveGraph(*view, path()).Ok);
  const Bytes good = test::readFileBytes(path());
  struct Case {
    const char* what;
    std::size_t at;
    std::uint8_t value;
  };
  // Each case changes one header field of a valid two-curve file. Offset 10 is the tenth character
  // of the magic, and offsets 25 and 26 are the low and high bytes of the curve count.
  for (const Case c : {Case{"mode 5", 27, 5}, Case{"mode -1", 27, 0xFF}, Case{"magic", 10, 'x'},
                       Case{"magic length", 0, 23}, Case{"no curves", 25, 0},
                       Case{"257 curves", 26, 1}}) {
    Bytes bad = good;
    bad[c.at] = c.value;
    // The count 257 is 01 01, so it needs the low byte changed as well; the high byte alone would
    // give 2 + 256 = 258.
    if (std::string(c.what) == "257 curves") bad[25] = 1;
    writeBytes(path("bad.GR1"), bad);
    const GraphLoadResult r = LoadGraph(budget_, path("bad.GR1"));
    EXPECT_EQ(r.Code, kGraphBadFormat) << c.what;
    // A refused file still yields a view, a one-curve placeholder that carries the code in
    // LoadError.
    ASSERT_NE(r.View, nullptr);
    EXPECT_EQ(r.View->CurveCount, 1) << c.what;
    EXPECT_EQ(r.View->LoadError, kGraphBadFormat);
  }
  // Mode 4 is carried.
  Bytes four = good;
  four[27] = 4;
  writeBytes(path("four.GR1"), four);
  EXPECT_EQ(LoadGraph(budget_, path("four.GR1")).Code, kGraphLoaded);
  EXPECT_EQ(LoadGraph(budget_, path("missing.GR1")).Code, kGraphCannotOpen);
}

// The messages are held in cp866 and converted to UTF-8 only to compare them with the literals
// here.
TEST_F(GraphFileTest, MessagesOfTheLoadCodes) {
  EXPECT_EQ(cp866ToUtf8(GraphErrorMessage(kGraphCannotOpen, "A.GR1").Text), "\x03Файл A.GR1 не найден !");
  EXPECT_EQ(cp866ToUtf8(GraphErrorMessage(kGraphBadFormat, "A.GR1").Text),
            "\x03Устаревший формат файла ~A.GR1~ !");
  const GraphMessage memory = GraphErrorMessage(kGraphNoMemory, "A.GR1");
  EXPECT_EQ(memory.BoxKind, kBoxWarning);
  EXPECT_EQ(cp866ToUtf8(memory.Text), "\x03Недостаточно памяти для построения графика!");
  EXPECT_EQ(GraphErrorMessage(kGraphReadError, "A.GR1").BoxKind, kBoxError);
  EXPECT_NE(GraphErrorMessage(kGraphReadError, "A.GR1").Text.find("A.GR1"), std::string::npos);
  EXPECT_EQ(cp866ToUtf8(SavingGraphText("A.GR1")), "\x03Записываем график ~A.GR1");
  EXPECT_EQ(cp866ToUtf8(LoadingGraphText("A.GR1")), "\x03Загружаем график ~A.GR1");
}

// Every prefix of a good file and a sweep of damaged bytes load with a code,
// within the budget.
TEST_F(GraphFileTest, TruncatedAndDamagedFilesFailCleanly) {
  auto view = sampleGraph(5, 400);
  ASSERT_TRUE(SaveGraph(*view, path()).Ok);
  const Bytes good = test::readFileBytes(path());
  const std::int64_t baseline = budget_.used();
  // Lengths 0 to 64 are tried one by one, which covers every cut inside the header and the first
  // bytes of the unit; after that every 31st length is enough. The full length is never reached,
  // so no cut may load successfully.
  for (std::size_t n = 0; n < good.size(); n += (n < 64 ? 1 : 31)) {
    writeBytes(path("cut.GR1"), Bytes(good.begin(), good.begin() + static_cast<long>(n)));
    const int code = LoadGraph(budget_, path("cut.GR1")).Code;
    EXPECT_TRUE(code == kGraphBadFormat || code == kGraphReadError) << n << " bytes: " << code;
  }
  // The fixed seed makes a failing trial repeatable.
  std::mt19937 rng(99);
  for (int trial = 0; trial < 150; ++trial) {
    Bytes bad = good;
    // The offset stays past the 28 header bytes, and the XOR value runs from 1 to 255, never 0, so
    // the byte really changes.
    bad[28 + rng() % (bad.size() - 28)] ^= static_cast<std::uint8_t>(1 + rng() % 255);
    writeBytes(path("bad.GR1"), bad);
    const GraphLoadResult r = LoadGraph(budget_, path("bad.GR1"));
    // A damaged byte is not required to be noticed: a successful load passes too, as long as the
    // code stays in the known range.
    EXPECT_LE(r.Code, kGraphReadError);
  }
  EXPECT_EQ(budget_.used(), baseline);  // every failed view gave its records back
}

// A huge SampleCount backed by a few records is a read error, not an
// allocation of the count.
TEST_F(GraphFileTest, HugeSampleCountInAShortFile) {
  auto view = sampleGraph(4, 3);
  view->Settings().SampleCount = 0x7FFFFFFF;  // written as it is in the block
  {
    // The file is written by hand so that the count in the block can disagree with the records
    // behind it. The inner scope ends the stream before LoadGraph opens the same path.
    auto s = CompressedFileStream::Open(path(), CompressedFileStream::kCreate, 4096, 4352);
    s->WriteU8(24);
    s->Write(kGraphMagic, 24);
    s->WriteI16(4);
    s->WriteU8(0);
    s->BeginUnit(CompressedFileStream::kWritingUnit);
    // Five empty strings: the title and four legends.
    for (int i = 0; i < 5; ++i) s->WriteU8(0);
    const SettingsBlock block = EncodeSettings(view->Settings());
    s->Write(block.data(), block.size());
    // Twelve values make three complete records of four curves.
    for (int i = 0; i < 4 * 3; ++i) s->WriteSingle(1.0f);
    s->EndUnit();
  }
  MemoryBudget budget(1 << 20);
  const GraphLoadResult r = LoadGraph(budget, path());
  EXPECT_EQ(r.Code, kGraphReadError);
  EXPECT_LE(r.View->store.SampleCount(), 3);
  // Three records hold 48 bytes of values, so a small limit shows that nothing was reserved for
  // the claimed count.
  EXPECT_LT(budget.used(), 1000);
}

TEST_F(GraphFileTest, ShortMemoryStopsWithCodeThree) {
  auto view = sampleGraph(16, 2000);
  ASSERT_TRUE(SaveGraph(*view, path()).Ok);
  // 68 bytes per record is 16 floats of 4 bytes plus 4 more. The bounds 50 and 200 below leave
  // room around the estimate of 100.
  MemoryBudget budget(32767 + 68 * 100);  // about 100 records of 16 curves
  const GraphLoadResult r = LoadGraph(budget, path());
  EXPECT_EQ(r.Code, kGraphNoMemory);
  EXPECT_EQ(r.View->LoadError, kGraphNoMemory);
  // Records read before the budget ran out stay in the returned view.
  EXPECT_GT(r.View->store.SampleCount(), 50);
  EXPECT_LT(r.View->store.SampleCount(), 200);
}

// A save that cannot complete leaves the previous file as it was.
TEST_F(GraphFileTest, FailedSaveKeepsTheOldFile) {
  auto old = sampleGraph(3, 10);
  ASSERT_TRUE(SaveGraph(*old, path()).Ok);
  const Bytes before = test::readFileBytes(path());
  // Its values take 64·5000·4 = 1,280,000 bytes before compression, enough to run into the size
  // limit below.
  auto bigger = sampleGraph(64, 5000);

  // The temporary cannot be created.
  std::filesystem::create_directory(path() + ".$$$");
  GraphSaveResult r = SaveGraph(*bigger, path());
  EXPECT_FALSE(r.Ok);
  EXPECT_NE(r.StreamStatus, 0);
  EXPECT_NE(cp866ToUtf8(r.Message).find("Не удалось записать график"), std::string::npos);
  EXPECT_EQ(bigger->Modified, 1);
  EXPECT_EQ(test::readFileBytes(path()), before);
  // The directory has to go, or the next save would fail for the same reason instead of reaching
  // the size limit.
  std::filesystem::remove(path() + ".$$$");

  // The disk fills up in the middle (a file size limit stands in for it).
  {
    test::FileSizeLimit limit(20000);
    // Without an active limit the save would succeed and overwrite the old file.
    ASSERT_TRUE(limit.active());
    r = SaveGraph(*bigger, path());
  }
  EXPECT_FALSE(r.Ok);
  EXPECT_EQ(r.StreamStatus, CompressedFileStream::kAccessError);
  EXPECT_EQ(bigger->Modified, 1);
  EXPECT_EQ(test::readFileBytes(path()), before);
  EXPECT_FALSE(std::filesystem::exists(path() + ".$$$"));

  // A directory that does not exist.
  EXPECT_FALSE(SaveGraph(*bigger, path("no/such/dir.GR1")).Ok);
}

// Reference graph files: every field as described, and our writer gives the
// same bytes back.
TEST_F(GraphFileTest, ReferenceFiles) {
  const auto dir = test::vectorsDir();
  if (!dir) GTEST_SKIP() << "no reference vectors on this machine";
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(*dir / "graphs")) {
    if (entry.path().extension() != ".json") continue;
    ++files;
    // Each description is named after its graph file with .json added, so dropping that extension
    // gives the graph's path.
    const std::string graphPath = (entry.path().parent_path() / entry.path().stem()).string();
    SCOPED_TRACE(graphPath);
    const auto j = nlohmann::json::parse(test::readFileText(entry.path()));
    const GraphLoadResult r = LoadGraph(budget_, graphPath);
    ASSERT_EQ(r.Code, j["code"].get<int>());
    // For a file that must be refused, the code is all there is to compare.
    if (r.Code != 0) continue;
    const TGraphView& v = *r.View;
    EXPECT_EQ(v.CurveCount, j["CurveCount"].get<int>());
    EXPECT_EQ(v.OrderMode, j["OrderMode"].get<int>());
    const auto text = [](const nlohmann::json& t) {
      return t.is_null() ? std::string() : utf8ToCp866(t.get<std::string>());
    };
    EXPECT_EQ(v.GraphTitle(), text(j["title"]));
    for (int i = 0; i < v.CurveCount; ++i) EXPECT_EQ(v.CurveLegend(i), text(j["legends"][i]));

    const auto& js = j["settings"];
    const GraphSettings& s = v.Settings();
    // JSON numbers are parsed as doubles, so they are narrowed to float before their bits are
    // compared.
    const auto single = [](const nlohmann::json& x) { return bits(static_cast<float>(x.get<double>())); };
    EXPECT_EQ(s.SampleCount, js["SampleCount"].get<int>());
    EXPECT_EQ(bits(s.TimeMin), single(js["TimeMin"]));
    EXPECT_EQ(bits(s.TimeMax), single(js["TimeMax"]));
    EXPECT_EQ(s.AxesFlags, js["AxesFlags"].get<int>());
    EXPECT_EQ(s.ScaleSeparate, js["ScaleSeparate"].get<int>());
    EXPECT_EQ(s.AxesScaleSeparate, js["AxesScaleSeparate"].get<int>());
    EXPECT_EQ(s.LegendOff, js["LegendOff"].get<int>());
    for (const auto& [name, field] : {std::pair{"XMin", s.XMin}, std::pair{"XMax", s.XMax},
                                      std::pair{"ZMin", s.ZMin}, std::pair{"ZMax", s.ZMax},
                                      std::pair{"YMin", s.YMin}, std::pair{"YMax", s.YMax}})
      EXPECT_EQ(bits(field), single(js[name])) << name;
    for (std::size_t i = 0; i < 256; ++i) {
      EXPECT_EQ(s.CurveVisible[i], js["CurveVisible"][i].get<int>()) << i;
      EXPECT_EQ(bits(s.CurveMin[i]), single(js["CurveMin"][i])) << i;
      EXPECT_EQ(bits(s.CurveMax[i]), single(js["CurveMax"][i])) << i;
    }
    // The factor arrays have one entry more than the per-curve arrays: entry 0 is the horizontal
    // quantity and entry c + 1 belongs to curve c.
    for (std::size_t i = 0; i < 257; ++i) {
      EXPECT_EQ(bits(s.DisplayScale[i]), single(js["DisplayScale"][i])) << i;
      EXPECT_EQ(bits(s.CurveScale[i]), single(js["CurveScale"][i])) << i;
    }
    const auto& samples = j["samples"];
    ASSERT_EQ(v.store.SampleCount(), static_cast<std::int32_t>(samples.size()));
    for (RecordIndex k = 0; k < v.store.SampleCount(); ++k)
      for (int c = 0; c < v.CurveCount; ++c) {
        const auto& x = samples[k][c];
        if (x.is_null())
          EXPECT_TRUE(IsMissingValue(v.store.Record(k)[c])) << k << "," << c;
        else
          EXPECT_EQ(bits(v.store.Record(k)[c]), single(x)) << k << "," << c;
      }

    // Written back, the file is the same byte for byte (trailing bytes aside).
    ASSERT_TRUE(SaveGraph(*r.View, path("copy")).Ok);
    Bytes original = test::readFileBytes(graphPath);
    // Cuts off the bytes recorded as lying after the graph data, which SaveGraph does not
    // reproduce.
    original.resize(original.size() - j["trailing_bytes"].get<std::size_t>());
    EXPECT_EQ(test::readFileBytes(path("copy")), original);
  }
  // Fails the test if the directory holds no descriptions, since the loop would then have checked
  // nothing.
  EXPECT_GT(files, 0);
}

}  // namespace
}  // namespace velmo
