/*
 * Checks the compressing file stream from both ends: units are written to a file in a temporary
 * directory, compared as bytes, then read back and compared with the input. The fixture's compress
 * and expand carry most round trips and share one file, so each call replaces what the last one
 * left there. literalUnit is a slow second encoder whose bytes the stream must match. The other
 * tests drive streams directly to watch dictionary resets, plain bytes between units, seeking,
 * failures that stick, and objects framed by type number. Files are compared after Close.
 */
#include "io/compressed_file_stream.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "io/stream_object.h"
#include "model/core/memory_budget.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Bytes = std::vector<std::uint8_t>;
using Stream = CompressedFileStream;

// Takes two digits at a time, so "2080" gives 0x20, 0x80. An odd last digit is dropped by the i +
// 1 bound, and an empty string gives no bytes.
Bytes fromHex(const std::string& hex) {
  Bytes out;
  for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
    out.push_back(static_cast<std::uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
  return out;
}

// High nibble first and in lowercase. Results are compared as text, so expected strings must be
// lowercase too.
std::string toHex(const Bytes& bytes) {
  static const char* digits = "0123456789abcdef";
  std::string s;
  for (std::uint8_t b : bytes) {
    s += digits[b >> 4];
    s += digits[b & 15];
  }
  return s;
}

class CompressedStreamTest : public ::testing::Test {
 protected:
  std::string path(const std::string& name = "unit.bin") { return (dir_ / name).string(); }

  // The bytes one compressed unit holding input is written as.
  Bytes compress(const Bytes& input, std::int16_t capacity = 4352) {
    // The capacity must match the one the unit is later read with: it decides when the dictionary
    // resets, and so what the later codes mean.
    auto s = Stream::Open(path(), Stream::kCreate, 4096, capacity);
    EXPECT_TRUE(s && s->StreamStatus() == 0);
    s->BeginUnit(Stream::kWritingUnit);
    s->Write(input.data(), input.size());
    s->EndUnit();
    s->Close();
    // Checked after Close, so that a failure while the last bytes go out is seen as well.
    EXPECT_EQ(s->StreamStatus(), 0);
    return test::readFileBytes(path());
  }

  // No BeginUnit here, so the bytes land in the file as they are. That lets a test hand the reader
  // a unit that no writer made.
  void writeFile(const Bytes& bytes) {
    auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
    s->Write(bytes.data(), bytes.size());
    s->Close();
  }

  // Reads count bytes from a file holding one unit; also reports whether the
  // unit used up the file exactly.
  Bytes expand(const Bytes& file, std::size_t count, std::int16_t capacity = 4352,
               bool* consumedAll = nullptr, std::int16_t* status = nullptr) {
    // Replaces the shared file, so a caller must hold compress's result as bytes, not count on the
    // file.
    writeFile(file);
    auto s = Stream::Open(path(), Stream::kOpenRead, 4096, capacity);
    s->BeginUnit(Stream::kReadingUnit);
    Bytes out(count);
    s->Read(out.data(), count);
    s->EndUnit();
    // EndUnit has to come first. The comparison then tells whether the unit's end, padding bits
    // included, is also the end of the file.
    if (consumedAll) *consumedAll = s->Position() == s->Size();
    if (status) *status = s->StreamStatus();
    return out;
  }

  test::TempDir dir_;
};

TEST_F(CompressedStreamTest, EdgeCasesOfTheFormat) {
  struct Case {
    const char* what;
    std::string input;
    std::string expectedHex;
  };
  // "aaaa" in full: the second a emits 97 and adds 256 for "aa"; the third extends the match to
  // 256; the fourth emits 256 and stays pending until EndUnit emits it as 97. The bits 001100001
  // 11 001100001 are padded from 20 to 24 and make 30 e6 10.
  const Case cases[] = {
      // 9 bits of the code 0x41 and 7 zero bits.
      {"one byte", "A", "2080"},
      // Codes 97 (9 bits), 256 with width mask 2 ("11"), 97 (9 bits).
      {"repeated byte", "aaaa", "30e610"},
      {"empty unit", "", ""},
  };
  for (const Case& c : cases) {
    const Bytes input(c.input.begin(), c.input.end());
    const Bytes written = compress(input);
    EXPECT_EQ(toHex(written), c.expectedHex) << c.what;
    bool all = false;
    // Starts as a value the check below refuses, so a status that is never stored cannot pass for
    // success.
    std::int16_t status = 1;
    EXPECT_EQ(expand(written, input.size(), 4352, &all, &status), input) << c.what;
    EXPECT_TRUE(all) << c.what;
    EXPECT_EQ(status, 0) << c.what;
  }
}

TEST_F(CompressedStreamTest, WidthMaskDoublesFromTheThirdCode) {
  auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
  s->BeginUnit(Stream::kWritingUnit);
  EXPECT_EQ(s->WidthMask(), 2);
  // Seven different letters, so no pair repeats and each byte after the first adds exactly one
  // entry. The mask doubles once NextCode - 255 exceeds it: at 258 (3 > 2) it becomes 4, at 260 (5
  // > 4) it becomes 8.
  const std::string text = "abcdefg";
  std::vector<int> masks;
  for (char c : text) {
    s->Write(&c, 1);
    masks.push_back(s->WidthMask());
  }
  // Byte k (k >= 1) emits code k - 1 and adds entry 255 + k.
  EXPECT_EQ(masks, (std::vector<int>{2, 2, 4, 4, 8, 8, 8}));
  // Seven bytes make six pairs. The last byte is still pending and has added nothing.
  EXPECT_EQ(s->NextCode(), 256 + 6);
}

// The writer resets after adding entry C - 2 = 4350, before the next byte;
// the reader after adding its own entry C - 3 = 4349, one code later.
TEST_F(CompressedStreamTest, DictionaryResetsAtTheCapacityThresholds) {
  std::mt19937 rng(7);
  Bytes input(12000);
  for (auto& b : input) b = static_cast<std::uint8_t>(rng());

  auto w = Stream::Open(path(), Stream::kCreate, 4096, 4352);
  w->BeginUnit(Stream::kWritingUnit);
  int writerPeak = 0, writerResets = 0, previous = w->NextCode();
  // One byte per write, so that NextCode can be looked at between any two bytes. A larger write
  // could pass over a reset unseen.
  for (std::uint8_t b : input) {
    w->Write(&b, 1);
    // NextCode only grows within one dictionary, so a smaller value means a reset took place
    // during this byte.
    if (w->NextCode() < previous) {
      ++writerResets;
      EXPECT_EQ(w->NextCode(), 257);  // reset, then this byte's entry
    }
    writerPeak = std::max(writerPeak, int{w->NextCode()});
    previous = w->NextCode();
  }
  w->EndUnit();
  w->Close();
  // 4351 is NextCode just after entry 4350 was added. It stays visible because the reset waits for
  // the next byte.
  EXPECT_EQ(writerPeak, 4351);
  // One filling takes the 4095 entries 256 to 4350. Random bytes rarely match a known pair, so
  // 12000 of them fill it at least twice.
  EXPECT_GE(writerResets, 2);

  auto r = Stream::Open(path(), Stream::kOpenRead, 4096, 4352);
  r->BeginUnit(Stream::kReadingUnit);
  int readerPeak = 0, readerResets = 0;
  previous = r->NextCode();
  Bytes back(input.size());
  for (auto& b : back) {
    r->Read(&b, 1);
    if (r->NextCode() < previous) {
      ++readerResets;
      EXPECT_EQ(r->NextCode(), 256);  // the next code is read with no history
    }
    readerPeak = std::max(readerPeak, int{r->NextCode()});
    previous = r->NextCode();
  }
  // Lower than the writer's peak because the reader resets in the same step that adds 4349, so
  // 4350 never shows between reads.
  EXPECT_EQ(readerPeak, 4349);
  EXPECT_EQ(readerResets, writerResets);
  EXPECT_EQ(back, input);
  EXPECT_EQ(r->StreamStatus(), 0);
}

TEST_F(CompressedStreamTest, RandomDataOfManySizesRoundTrips) {
  std::mt19937 rng(12345);
  // The sizes run from a unit with no pair at all to ones that reset the dictionary many times
  // with the larger alphabets.
  for (std::size_t size : {1u, 2u, 3u, 255u, 256u, 257u, 4095u, 9000u, 30000u, 70001u}) {
    for (int alphabet : {2, 16, 256}) {
      // 1280 and 8448 are the ends of the accepted range: FailuresSetTheirStatusCodes shows 1279
      // and 8449 refused.
      for (std::int16_t capacity : {std::int16_t{1280}, std::int16_t{4352}, std::int16_t{8448}}) {
        Bytes input(size);
        for (auto& b : input) b = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(alphabet));
        bool all = false;
        std::int16_t status = 1;
        const Bytes back = expand(compress(input, capacity), size, capacity, &all, &status);
        ASSERT_EQ(back, input) << size << " " << alphabet << " " << capacity;
        EXPECT_TRUE(all);
        EXPECT_EQ(status, 0);
      }
    }
  }
}

// The unit written the plain way: a map from (prefix code, byte) to the
// code, the codes packed most significant bit first.
Bytes literalUnit(const Bytes& input, int capacity) {
  std::map<std::pair<int, int>, int> dictionary;
  // prev is the code of the longest match so far, -1 before the first byte. It has been read from
  // the input but not yet emitted.
  int next = 256, mask = 2, prev = -1;
  std::vector<bool> bits;
  const auto emit = [&](int code) {
    // A single byte takes 9 bits, the first of them 0. A longer code is written as the low bits of
    // 255 - code, which begin with 1: with mask 4 the width is 3 and codes 256 to 259 become 111,
    // 110, 101, 100. The first bit thus tells the two kinds apart.
    const int width = code <= 255 ? 9 : std::bit_width(static_cast<unsigned>(mask));
    const unsigned value = code <= 255 ? static_cast<unsigned>(code) : static_cast<unsigned>(255 - code);
    for (int b = width - 1; b >= 0; --b) bits.push_back(((value >> b) & 1u) != 0);
  };
  const auto resetWhenFull = [&] {
    // The last entry a dictionary gets is capacity - 2. Adding an entry leaves a single byte in
    // prev, so a reset never meets a pending long code whose entry it would wipe out.
    if (next < capacity - 1) return;
    dictionary.clear();
    next = 256;
    mask = 2;
  };
  for (const std::uint8_t byte : input) {
    if (prev == -1) {
      prev = byte;
      continue;
    }
    // Must come before the lookup, or the pair could still be found in a dictionary that is due to
    // be dropped.
    resetWhenFull();
    const auto found = dictionary.find({prev, byte});
    if (found != dictionary.end()) {
      prev = found->second;
      continue;
    }
    // Emitted before the entry is added, since the new entry may double the mask, and this code
    // still has the old width.
    emit(prev);
    dictionary[{prev, byte}] = next++;
    // Keeps next - 255 within the mask, so every code already in the dictionary fits the width
    // used for the next emit.
    if (next - 255 > mask) mask *= 2;
    prev = byte;
  }
  // Empty input leaves prev at -1, so no bits and no bytes come out.
  if (prev != -1) {
    resetWhenFull();
    emit(prev);
  }
  // Rounded up to whole bytes that start as zero, so unused low bits of the last one stay 0: 9
  // bits make 2 bytes.
  Bytes out((bits.size() + 7) / 8);
  for (std::size_t i = 0; i < bits.size(); ++i)
    if (bits[i]) out[i / 8] = static_cast<std::uint8_t>(out[i / 8] | (0x80u >> (i % 8)));
  return out;
}

// The writer gives the plain way's bytes, however the input is cut into
// writes (its state carries over between them).
TEST_F(CompressedStreamTest, UnitsAreTheBytesOfThePlainEncoding) {
  std::mt19937 rng(2024);
  struct Case {
    const char* what;
    Bytes input;
  };
  std::vector<Case> cases;
  for (int alphabet : {2, 16, 256}) {
    Bytes b(40000);
    for (auto& x : b) x = static_cast<std::uint8_t>(rng() % static_cast<unsigned>(alphabet));
    cases.push_back({"random", b});
  }
  Bytes ramps;  // records of 17 singles, as a graph file holds them
  for (int k = 0; k < 3000; ++k) {
    for (int j = 0; j <= 16; ++j) {
      const float v = static_cast<float>(0.001 * k * (j + 1));
      const auto* p = reinterpret_cast<const std::uint8_t*>(&v);
      ramps.insert(ramps.end(), p, p + sizeof v);
    }
  }
  cases.push_back({"ramps", ramps});
  // Each match is one byte longer than the one before, so 70000 bytes add only about 373 entries.
  // This case tests long matches without a reset, even at capacity 1280, which has room for 1023.
  cases.push_back({"one value", Bytes(70000, 0x41)});
  cases.push_back({"one byte", Bytes(1, 7)});
  for (const Case& c : cases) {
    for (const int capacity : {1280, 4352, 8448}) {
      const Bytes expected = literalUnit(c.input, capacity);
      ASSERT_EQ(compress(c.input, static_cast<std::int16_t>(capacity)), expected) << c.what << " " << capacity;
      // The same input in writes of 1 to 300 bytes.
      auto s = Stream::Open(path(), Stream::kCreate, 4096, static_cast<std::int16_t>(capacity));
      s->BeginUnit(Stream::kWritingUnit);
      for (std::size_t at = 0; at < c.input.size();) {
        const std::size_t n = std::min<std::size_t>(c.input.size() - at, 1 + rng() % 300);
        s->Write(c.input.data() + at, n);
        at += n;
      }
      s->EndUnit();
      s->Close();
      ASSERT_EQ(test::readFileBytes(path()), expected) << c.what << " " << capacity << " in pieces";
    }
  }
}

TEST_F(CompressedStreamTest, ReferenceUnits) {
  const auto dir = test::vectorsDir();
  if (!dir) GTEST_SKIP() << "no reference vectors on this machine";
  const auto doc = nlohmann::json::parse(test::readFileText(*dir / "lzw" / "units.json"));
  // Without this an empty list of cases would pass with nothing compared.
  ASSERT_GT(doc["cases"].size(), 0u);
  for (const auto& c : doc["cases"]) {
    const std::string name = c["name"];
    const auto capacity = static_cast<std::int16_t>(c["capacity"].get<int>());
    const Bytes input = fromHex(c["input_hex"]);
    const std::string expected = c["output_hex"];
    EXPECT_EQ(toHex(compress(input, capacity)), expected) << name;
    bool all = false;
    std::int16_t status = 1;
    // Expands the reference bytes, not the stream's own output, so the reader is tested even where
    // the writer differs.
    EXPECT_EQ(expand(fromHex(expected), input.size(), capacity, &all, &status), input) << name;
    EXPECT_TRUE(all) << name;
    EXPECT_EQ(status, 0) << name;
  }
}

// Plain bytes around units, a unit per block, as the file formats use them.
TEST_F(CompressedStreamTest, PlainBytesAndUnitsInterleave) {
  {
    // With a buffer of 16 the 400 bytes of integers do not fit at once, so units also have to
    // survive buffer changes.
    auto s = Stream::Open(path(), Stream::kCreate, 16, 4352);
    s->WriteShortString("head");
    s->BeginUnit(Stream::kWritingUnit);
    for (int i = 0; i < 100; ++i) s->WriteI32(i * 1000);
    s->BeginUnit(Stream::kWritingUnit);  // ends the first unit
    s->WriteShortString("second unit");
    s->EndUnit();
    s->WriteI16(-2);
    s->Close();
    EXPECT_EQ(s->StreamStatus(), 0);
  }
  auto s = Stream::Open(path(), Stream::kOpenRead, 16, 4352);
  EXPECT_EQ(s->ReadShortString(), "head");
  s->BeginUnit(Stream::kReadingUnit);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(s->ReadI32(), i * 1000);
  // The reader has to end units where the writer did; the next unit or plain value starts at the
  // byte that follows.
  s->EndUnit();
  s->BeginUnit(Stream::kReadingUnit);
  EXPECT_EQ(s->ReadShortString(), "second unit");
  s->EndUnit();
  EXPECT_EQ(s->ReadI16(), -2);
  EXPECT_EQ(s->StreamStatus(), 0);
  EXPECT_EQ(s->Position(), s->Size());
  s->ReadU8();
  EXPECT_EQ(s->StreamStatus(), Stream::kReadError);
}

TEST_F(CompressedStreamTest, PositionSeekAndTruncate) {
  auto s = Stream::Open(path(), Stream::kCreate, 4, 4352);  // a buffer smaller than the data
  s->Write("0123456789", 10);
  EXPECT_EQ(s->Position(), 10);
  EXPECT_EQ(s->Size(), 10);
  s->Seek(3);
  EXPECT_EQ(s->ReadU8(), '3');
  EXPECT_EQ(s->Position(), 4);
  s->Write("xy", 2);  // lands after what was read, not after the read-ahead
  // Cuts at the current position, 4 + 2 = 6, which drops the old "6789".
  s->Truncate();
  EXPECT_EQ(s->Size(), 6);
  s->Close();
  EXPECT_EQ(s->StreamStatus(), 0);
  EXPECT_EQ(test::readFileBytes(path()), (Bytes{'0', '1', '2', '3', 'x', 'y'}));
}

TEST_F(CompressedStreamTest, DisabledCompressionWritesPlain) {
  auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
  s->SetCompression(false);
  s->BeginUnit(Stream::kWritingUnit);
  EXPECT_EQ(s->Mode(), Stream::kDisabled);
  s->Write("abc", 3);
  // Switching compression back on leaves the disabled mode at once, without an EndUnit.
  s->SetCompression(true);
  EXPECT_EQ(s->Mode(), Stream::kIdle);
  s->Close();
  EXPECT_EQ(test::readFileBytes(path()), (Bytes{'a', 'b', 'c'}));
}

TEST_F(CompressedStreamTest, FailuresSetTheirStatusCodes) {
  EXPECT_EQ(Stream::Open(path(), Stream::kCreate, 4096, 1279), nullptr);
  EXPECT_EQ(Stream::Open(path(), Stream::kCreate, 4096, 8449), nullptr);
  // A budget of 26111, one less than six times the capacity. Open returns null and must leave
  // nothing reserved.
  MemoryBudget small(6 * 4352 - 1);
  EXPECT_EQ(Stream::Open(path(), Stream::kCreate, 4096, 4352, &small), nullptr);
  EXPECT_EQ(small.used(), 0);

  // Unlike a bad capacity or a short budget, a file that cannot be opened still gives a stream,
  // which carries the failure in its status.
  auto missing = Stream::Open(path("none/such"), Stream::kOpenRead, 4096, 4352);
  ASSERT_NE(missing, nullptr);
  EXPECT_EQ(missing->StreamStatus(), Stream::kInitError);

  {
    auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
    s->BeginUnit(Stream::kWritingUnit);
    std::uint8_t b = 0;
    s->Read(&b, 1);
    EXPECT_EQ(s->StreamStatus(), Stream::kReadError);
  }
  writeFile(Bytes{1, 2, 3});
  {
    auto s = Stream::Open(path(), Stream::kOpenRead, 4096, 4352);
    s->BeginUnit(Stream::kReadingUnit);
    s->Write("x", 1);
    EXPECT_EQ(s->StreamStatus(), Stream::kWriteError);
  }
  int hookCalls = 0;
  {
    auto s = Stream::Open(path(), Stream::kOpenRead, 4096, 4352);
    // The status is already set when the hook runs, and a later failing call does not run it
    // again.
    s->SetErrorHook([&](Stream& st) {
      ++hookCalls;
      EXPECT_EQ(st.StreamStatus(), Stream::kReadError);
    });
    std::uint8_t b[4] = {};
    s->Read(b, 4);  // one byte past the end
    s->Read(b, 4);  // the first failure stays
    EXPECT_EQ(s->StreamStatus(), Stream::kReadError);
  }
  EXPECT_EQ(hookCalls, 1);
}

// A truncated unit, and one whose codes the writer cannot have produced,
// read as a read error with zeros, never as data past the buffer.
TEST_F(CompressedStreamTest, BrokenUnitsReadAsReadErrors) {
  std::mt19937 rng(3);
  Bytes input(5000);
  // Only seven values, so pairs repeat and the unit holds long codes as well as single bytes.
  for (auto& b : input) b = static_cast<std::uint8_t>(rng() % 7);
  const Bytes good = compress(input);
  std::int16_t status = 0;
  Bytes cut(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  expand(cut, input.size(), 4352, nullptr, &status);
  EXPECT_EQ(status, Stream::kReadError);
  // A long code as the first code of a unit has no history to refer to.
  expand(Bytes{0xC0, 0x00}, 1, 4352, nullptr, &status);
  EXPECT_EQ(status, Stream::kReadError);
  // Bits 0 01100001 and 0 01100010 ('a', 'b'), then with width mask 4 the
  // bits "101", code 258: the reader knows 256 and may meet the not yet
  // known 257, nothing beyond.
  expand(Bytes{0x30, 0x98, 0xA0, 0x00}, 3, 4352, nullptr, &status);
  EXPECT_EQ(status, Stream::kReadError);
}

class Counter : public StreamObject {
 public:
  explicit Counter(std::int32_t v) : value(v) {}
  std::uint16_t TypeNumber() const override { return 4321; }
  // Stores the value alone. The type number in front of it is written by the stream.
  void Store(Stream& s) const override { s.WriteI32(value); }
  std::int32_t value;
};

TEST_F(CompressedStreamTest, ObjectsAreFramedByRegisteredTypeNumbers) {
  ObjectTypeRegistry registry;
  // The factory has to read exactly what Store wrote, or the next object would start at the wrong
  // byte.
  ASSERT_TRUE(registry.Register(4321, "Counter", [](Stream& s) {
    return std::make_unique<Counter>(s.ReadI32());
  }));
  // A taken number is refused and the first factory stays, as the Counter read back below shows.
  EXPECT_FALSE(registry.Register(4321, "again", [](Stream&) { return nullptr; }));
  {
    auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
    s->SetRegistry(&registry);
    const Counter seven(7), big(123456789);
    s->PutObject(&seven);
    s->PutObject(nullptr);
    s->PutObjectCompressed(&big);
    EXPECT_EQ(s->Mode(), Stream::kIdle);
    s->WriteI16(999);  // a type number nobody registered
    s->Close();
    EXPECT_EQ(s->StreamStatus(), 0);
  }
  auto s = Stream::Open(path(), Stream::kOpenRead, 4096, 4352);
  s->SetRegistry(&registry);
  auto a = s->GetObject();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(static_cast<Counter&>(*a).value, 7);
  // A stored null and a failed read both return null; only the status tells them apart.
  EXPECT_EQ(s->GetObject(), nullptr);
  EXPECT_EQ(s->StreamStatus(), 0);
  auto c = s->GetObjectCompressed();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(static_cast<Counter&>(*c).value, 123456789);
  EXPECT_EQ(s->GetObject(), nullptr);
  EXPECT_EQ(s->StreamStatus(), Stream::kGetError);
  EXPECT_EQ(s->ErrorInfo(), 999);
}

TEST_F(CompressedStreamTest, PuttingAnUnregisteredObjectIsAPutError) {
  ObjectTypeRegistry registry;
  auto s = Stream::Open(path(), Stream::kCreate, 4096, 4352);
  s->SetRegistry(&registry);
  const Counter c(1);
  s->PutObject(&c);
  EXPECT_EQ(s->StreamStatus(), Stream::kPutError);
  EXPECT_EQ(s->ErrorInfo(), 4321);
  s->Close();
  // The type is checked before anything is written, so not even the type number reaches the file.
  EXPECT_TRUE(test::readFileBytes(path()).empty());
}

}  // namespace
}  // namespace velmo
