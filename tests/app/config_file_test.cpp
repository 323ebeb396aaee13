// VELMO.CFG: layout, validation, where it is looked for, and what start-up
// and Load Setup take from it.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "app/config_file.h"
#include "app/config_messages.h"
#include "model/core/cp866.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

using Bytes = std::vector<std::uint8_t>;

// The screen mode, language and printer differ from what start-up uses without a file, so a field
// that is not carried over shows up in a comparison. The printer device is left unset, which keeps
// the encoded file at 17 bytes.
ConfigRecord sampleRecord() {
  ConfigRecord record;
  record.screenModeIndex = 4;
  record.secondPageAvailable = 1;
  record.language = Language::English;
  record.printer = {2, 3, 1};
  record.reserved = 0x5A;
  record.transcoderMode = TranscoderMode::Internal;
  return record;
}

// 1668 = 0x0684 and 2097 = 0x0831, little-endian, then the fields in order.
const Bytes kSampleBytes = {0x84, 0x06, 0x31, 0x08, 4, 0, 1, 0, 0, 0, 2, 0, 3, 0, 1, 0x5A, 1};

// Writes raw bytes without going through the encoder, so that invalid files can be made. Binary
// mode prevents newline translation, and the stream closes on return, before the test reads the
// file.
void writeBytes(const std::filesystem::path& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The vector is taken by value, so kSampleBytes stays unchanged and calls can be nested. The index
// must lie inside the vector, as it is not checked.
Bytes withByte(Bytes bytes, std::size_t at, std::uint8_t value) {
  bytes[at] = value;
  return bytes;
}

TEST(ConfigFile, EncodesTheSeventeenBytes) {
  std::array<std::uint8_t, kConfigFileSize> bytes = encodeConfig(sampleRecord());
  // Comparing with bytes written by hand comes first: a round trip alone would also pass if the
  // encoder and decoder shared the same mistake.
  EXPECT_EQ(Bytes(bytes.begin(), bytes.end()), kSampleBytes);
  EXPECT_EQ(decodeConfig(kSampleBytes), sampleRecord());
}

TEST(ConfigFile, RejectsWhatIsNotAConfiguration) {
  struct Row {
    const char* what;
    Bytes bytes;
  };
  // Each row spoils one thing in a valid file. Two-byte fields start at offsets 0 to 12, single
  // bytes follow from 14. Changing byte 3 to 0x88 makes the version 0x8831, which is -30671 as a
  // signed number but 34865 as an unsigned one. Screen mode -1 needs both bytes set to 0xFF; one
  // alone would give 255.
  const Row rows[] = {
      {"magic", withByte(kSampleBytes, 0, 0x85)},
      {"version 2096", withByte(kSampleBytes, 2, 0x30)},
      {"negative version", withByte(kSampleBytes, 3, 0x88)},
      {"valid header, 16 bytes", Bytes(kSampleBytes.begin(), kSampleBytes.end() - 1)},
      {"valid header only", Bytes(kSampleBytes.begin(), kSampleBytes.begin() + 4)},
      {"empty", Bytes{}},
      {"screen mode 7", withByte(kSampleBytes, 4, 7)},
      {"screen mode -1", withByte(withByte(kSampleBytes, 4, 0xFF), 5, 0xFF)},
      {"second page 2", withByte(kSampleBytes, 6, 2)},
      {"language 2", withByte(kSampleBytes, 8, 2)},
      {"printer type 3", withByte(kSampleBytes, 10, 3)},
      {"print width 5", withByte(kSampleBytes, 12, 5)},
      {"placement 2", withByte(kSampleBytes, 14, 2)},
      {"transcoder 2", withByte(kSampleBytes, 16, 2)},
  };
  for (const Row& row : rows) EXPECT_EQ(decodeConfig(row.bytes), std::nullopt) << row.what;
  Bytes longer = kSampleBytes;
  longer.push_back(0xEE);
  EXPECT_EQ(decodeConfig(longer), sampleRecord()) << "bytes after the record are ignored";
}

TEST(ConfigFile, WorkingDirectoryWinsOverProgramDirectory) {
  test::TempDir work;
  test::TempDir home;
  const std::string workDir = work.path().string() + "/";
  const std::string homeDir = home.path().string() + "/";
  EXPECT_EQ(readConfigFile(workDir, homeDir).status, ConfigStatus::NotFound);

  ConfigRecord inHome = sampleRecord();
  // The language is the mark that tells the two files apart: Russian comes from the program
  // directory, English from the working one.
  inHome.language = Language::Russian;
  ASSERT_TRUE(writeConfigFile(home / kConfigFileName, inHome));
  ConfigReadResult fromHome = readConfigFile(workDir, homeDir);
  EXPECT_EQ(fromHome.status, ConfigStatus::Ok);
  EXPECT_EQ(fromHome.record, inHome);

  // A directory of the name is no file: the program's directory is asked.
  std::filesystem::create_directory(work / kConfigFileName);
  EXPECT_EQ(readConfigFile(workDir, homeDir).record, inHome);
  // The directory has to go first, because a file cannot be renamed onto it and the write below
  // would fail.
  std::filesystem::remove(work / kConfigFileName);

  ASSERT_TRUE(writeConfigFile(work / kConfigFileName, sampleRecord()));
  EXPECT_EQ(readConfigFile(workDir, homeDir).record, sampleRecord());

  // An invalid file in the working directory is not passed over.
  writeBytes(work / kConfigFileName, withByte(kSampleBytes, 2, 0x30));
  EXPECT_EQ(readConfigFile(workDir, homeDir).status, ConfigStatus::InvalidFormat);
}

TEST(ConfigFile, FailedWriteLeavesTheOldFileAndSaysSo) {
  test::TempDir dir;
  EXPECT_FALSE(writeConfigFile(dir / "missing" / kConfigFileName, sampleRecord()));

  // The name is taken by a directory: the rename fails, nothing is left over.
  std::filesystem::create_directory(dir / kConfigFileName);
  // The entry inside shows afterwards that the directory was neither emptied nor replaced.
  std::filesystem::create_directory(dir / kConfigFileName / "keep");
  EXPECT_FALSE(writeConfigFile(dir / kConfigFileName, sampleRecord()));
  EXPECT_TRUE(std::filesystem::is_directory(dir / kConfigFileName / "keep"));
  // The one entry left is the directory itself; a temporary file left behind by the failed write
  // would make it two.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()),
                          std::filesystem::directory_iterator()),
            1);

  // A good file is replaced whole.
  test::TempDir other;
  // The old file is longer than the new one. Writing over it in place would leave 23 of its 40
  // bytes at the end, which the decoder ignores, so the raw bytes are compared.
  writeBytes(other / kConfigFileName, Bytes(40, 0xAA));
  ASSERT_TRUE(writeConfigFile(other / kConfigFileName, sampleRecord()));
  EXPECT_EQ(test::readFileBytes(other / kConfigFileName), kSampleBytes);
}

TEST(ConfigFile, StartUpDefaultsAndInvalidFiles) {
  AppState state;
  // Starts from a mode other than the default, so that the 1 below must have been set by the call.
  state.screenModeIndex = 3;
  EXPECT_FALSE(applyConfigAtStart(state, {ConfigStatus::NotFound, {}}));
  EXPECT_EQ(state.screenModeIndex, 1);
  EXPECT_EQ(state.language, Language::Russian);
  EXPECT_EQ(state.printer, PrinterSettings{});
  EXPECT_EQ(state.printer.printerType, 0);  // Epson
  EXPECT_EQ(state.printer.printWidth, 0);   // "170 mm (Epson)"

  AppState invalid;
  invalid.screenModeIndex = 0;
  invalid.language = Language::English;
  // An invalid file gives true, unlike a file that is not found. The screen mode is reset here
  // too, but the language already in the state stays.
  EXPECT_TRUE(applyConfigAtStart(invalid, {ConfigStatus::InvalidFormat, {}}));
  EXPECT_EQ(invalid.screenModeIndex, 1);
  EXPECT_EQ(invalid.language, Language::English);
}

TEST(ConfigFile, StartUpTakesAllButTheTranscoderMode) {
  AppState state;
  EXPECT_FALSE(applyConfigAtStart(state, {ConfigStatus::Ok, sampleRecord()}));
  EXPECT_EQ(state.screenModeIndex, 4);
  EXPECT_EQ(state.secondPageAvailable, 1);
  EXPECT_EQ(state.language, Language::English);
  EXPECT_EQ(state.printer, (PrinterSettings{2, 3, 1}));
  EXPECT_EQ(state.configReserved, 0x5A);
  // The sample asks for Internal, yet start-up leaves External in place; Load Setup, tested below,
  // does take it over.
  EXPECT_EQ(state.transcoderMode, TranscoderMode::External);
}

// Records the calls Load Setup makes. It keeps a reference to the state, which must therefore
// outlive it. Storing the language at the moment of rebuildTexts shows that the new language is
// set before the texts are rebuilt; the other order would record the old one.
class RecordingTarget : public SetupTarget {
 public:
  explicit RecordingTarget(AppState& state) : state_(state) {}
  void switchScreenMode(int index) override {
    modes.push_back(index);
    state_.screenModeIndex = static_cast<std::int16_t>(index);
  }
  void rebuildTexts() override { rebuiltIn.push_back(state_.language); }

  std::vector<int> modes;
  std::vector<Language> rebuiltIn;

 private:
  AppState& state_;
};

TEST(ConfigFile, LoadSetupSwitchesOnlyWhatDiffers) {
  AppState state;
  RecordingTarget target(state);
  loadSetupInto(state, sampleRecord(), target);
  EXPECT_EQ(target.modes, std::vector<int>{4});
  EXPECT_EQ(target.rebuiltIn, std::vector<Language>{Language::English});
  EXPECT_EQ(state.printer, (PrinterSettings{2, 3, 1}));
  EXPECT_EQ(state.transcoderMode, TranscoderMode::Internal);

  // A new recorder starts empty, so any call made by the second load of the same settings would be
  // seen.
  RecordingTarget again(state);
  loadSetupInto(state, sampleRecord(), again);
  EXPECT_TRUE(again.modes.empty());
  EXPECT_TRUE(again.rebuiltIn.empty());
}

TEST(ConfigFile, ThePrinterDeviceFollowsTheSeventeenBytes) {
  ConfigRecord record = sampleRecord();
  record.printerDevice = "|lp -o raw";
  const std::string file = encodeConfigFile(record);
  Bytes expected = kSampleBytes;
  // The tail is the tag PD, a length byte and the text: 0x0A is 10, the number of characters in
  // "|lp -o raw", which makes 13 bytes after the first 17. The hex escape ends at the bar because
  // that is not a hex digit.
  for (char c : std::string("PD\x0A|lp -o raw")) expected.push_back(static_cast<std::uint8_t>(c));
  EXPECT_EQ(Bytes(file.begin(), file.end()), expected);
  EXPECT_EQ(decodeConfig(expected), record);
  // A reader of the 17 bytes sees the same settings, without the device.
  EXPECT_EQ(decodeConfig(Bytes(expected.begin(), expected.begin() + kConfigFileSize)), sampleRecord());
  // The default device writes the classic file.
  EXPECT_EQ(encodeConfigFile(sampleRecord()).size(), kConfigFileSize);

  struct Row {
    const char* what;
    Bytes tail;
  };
  // A damaged tail does not make the file invalid: the 17 bytes still count and only the device is
  // dropped. In the second row the length says 5 but two characters follow.
  const Row rows[] = {
      {"other tag", {'P', 'X', 1, 'a'}},
      {"cut short", {'P', 'D', 5, 'a', 'b'}},
      {"too long", {'P', 'D', 80}},
      {"control character", {'P', 'D', 2, 'a', '\n'}},
      {"tag only", {'P', 'D'}},
  };
  for (const Row& row : rows) {
    Bytes bytes = kSampleBytes;
    bytes.insert(bytes.end(), row.tail.begin(), row.tail.end());
    EXPECT_EQ(decodeConfig(bytes), sampleRecord()) << row.what;
  }

  test::TempDir dir;
  ASSERT_TRUE(writeConfigFile(dir / kConfigFileName, record));
  const ConfigReadResult read = readConfigFile(dir.path().string() + "/", "/nonexistent/");
  ASSERT_EQ(read.status, ConfigStatus::Ok);
  EXPECT_EQ(read.record.printerDevice, "|lp -o raw");

  AppState atStart;
  applyConfigAtStart(atStart, read);
  EXPECT_EQ(atStart.printerDevice, "|lp -o raw");
  // An older file means the default device for Load Setup too.
  AppState loaded;
  // A device is set beforehand, so the check below proves that loading a file without one clears
  // it.
  loaded.printerDevice = "/dev/usb/lp0";
  RecordingTarget target(loaded);
  loadSetupInto(loaded, sampleRecord(), target);
  EXPECT_EQ(loaded.printerDevice, "");
}

TEST(ConfigFile, Messages) {
  // The file named is the one that was read (the start-up passes its path).
  EXPECT_EQ(cp866ToUtf8(configInvalidAtStartMessage("/home/me/VELMO.CFG")),
            "\x03Недопустимый формат файла конфигурации /home/me/VELMO.CFG");
  // With no path given, the message falls back to the plain file name.
  EXPECT_EQ(cp866ToUtf8(configInvalidAtStartMessage("")),
            "\x03Недопустимый формат файла конфигурации VELMO.CFG");
  EXPECT_EQ(cp866ToUtf8(configInvalidMessage()), "\x03Недопустимый формат файла конфигурации");
  EXPECT_EQ(cp866ToUtf8(configNotFoundMessage()), "\x03Файл конфигурации VELMO.CFG не найден");
}

}  // namespace
}  // namespace velmo
