/*
 * Converts the program's settings to and from the bytes of the configuration file and applies them
 * to the running state. Saving goes from AppState through ConfigRecord to encodeConfigFile;
 * loading goes from openConfig through decodeConfig, which accepts or refuses the fixed part as a
 * whole, to applyConfigAtStart or loadSetupInto. encodeConfig and decodeConfig must agree on every
 * offset, and the device entry after the fixed bytes is optional on both sides.
 */
#include "app/config_file.h"

#include <fstream>
#include <string_view>
#include <system_error>
#include <vector>

#include "app/screen_modes.h"
#include "model/core/safe_file_write.h"

namespace velmo {
namespace {

// Low byte first: 44 and 1 give 44 + 256 = 300. The caller must make sure that at + 1 is inside
// the span.
std::uint16_t word(std::span<const std::uint8_t> bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

void putWord(std::array<std::uint8_t, kConfigFileSize>& bytes, std::size_t at, std::uint16_t value) {
  bytes[at] = static_cast<std::uint8_t>(value & 0xFF);
  bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

bool inRange(int value, int count) { return value >= 0 && value < count; }

constexpr std::uint8_t kDeviceTag[2] = {'P', 'D'};

// The device entry after the fixed bytes; empty when there is none or it is
// not one of ours.
std::string deviceEntry(std::span<const std::uint8_t> bytes) {
  const std::size_t at = kConfigFileSize;
  // The size is tested first, so the tag and the length byte are there to read. A device of 4
  // characters makes a file of 17 + 3 + 4 = 24 bytes.
  if (bytes.size() < at + 3 || bytes[at] != kDeviceTag[0] || bytes[at + 1] != kDeviceTag[1]) return {};
  const std::size_t length = bytes[at + 2];
  if (length > kConfigDeviceMaxLength || bytes.size() < at + 3 + length) return {};
  std::string device(reinterpret_cast<const char*>(bytes.data() + at + 3), length);
  for (char c : device) {
    // One control character drops the whole entry. Without the cast, characters above 127 would be
    // negative where char is signed and be refused too.
    if (static_cast<unsigned char>(c) < 32) return {};
  }
  return device;
}

std::optional<std::vector<std::uint8_t>> readHead(const std::filesystem::path& path) {
  // A directory of that name opens here but is no file to read.
  std::error_code error;
  if (std::filesystem::is_directory(path, error)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  // Reads no more than the largest valid file and then shrinks to what came. An empty file gives
  // an empty vector, not nullopt, so it is reported as invalid rather than as not found.
  std::vector<std::uint8_t> bytes(kConfigFileMaxSize);
  in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

ConfigRecord configFromState(const AppState& state) {
  ConfigRecord record;
  record.screenModeIndex = state.screenModeIndex;
  record.secondPageAvailable = state.secondPageAvailable;
  record.language = state.language;
  record.printer = state.printer;
  record.reserved = state.configReserved;
  record.transcoderMode = state.transcoderMode;
  record.printerDevice = state.printerDevice.substr(0, kConfigDeviceMaxLength);
  return record;
}

std::array<std::uint8_t, kConfigFileSize> encodeConfig(const ConfigRecord& record) {
  // Seven words fill bytes 0 to 13 and three single bytes follow at 14 to 16.
  std::array<std::uint8_t, kConfigFileSize> bytes{};
  putWord(bytes, 0, kConfigMagic);
  putWord(bytes, 2, static_cast<std::uint16_t>(kConfigVersion));
  putWord(bytes, 4, static_cast<std::uint16_t>(record.screenModeIndex));
  putWord(bytes, 6, static_cast<std::uint16_t>(record.secondPageAvailable));
  putWord(bytes, 8, static_cast<std::uint16_t>(record.language));
  putWord(bytes, 10, static_cast<std::uint16_t>(record.printer.printerType));
  putWord(bytes, 12, static_cast<std::uint16_t>(record.printer.printWidth));
  bytes[14] = record.printer.graphPlacement;
  bytes[15] = record.reserved;
  bytes[16] = static_cast<std::uint8_t>(record.transcoderMode);
  return bytes;
}

std::string encodeConfigFile(const ConfigRecord& record) {
  const std::array<std::uint8_t, kConfigFileSize> fixed = encodeConfig(record);
  std::string bytes(reinterpret_cast<const char*>(fixed.data()), fixed.size());
  // Cut here as well, since a record need not come from configFromState; a longer name would be
  // refused on reading.
  const std::string device = record.printerDevice.substr(0, kConfigDeviceMaxLength);
  if (device.empty()) return bytes;
  bytes += static_cast<char>(kDeviceTag[0]);
  bytes += static_cast<char>(kDeviceTag[1]);
  bytes += static_cast<char>(device.size());
  return bytes + device;
}

std::optional<ConfigRecord> decodeConfig(std::span<const std::uint8_t> bytes) {
  // Must come first: the reads below do not check the size themselves.
  if (bytes.size() < kConfigFileSize) return std::nullopt;
  if (word(bytes, 0) != kConfigMagic) return std::nullopt;
  if (static_cast<std::int16_t>(word(bytes, 2)) != kConfigVersion) return std::nullopt;
  // Read as signed, so FF FF becomes -1 and fails the range test. The values are checked as int
  // before they are narrowed or cast to an enum.
  const int mode = static_cast<std::int16_t>(word(bytes, 4));
  const int secondPage = static_cast<std::int16_t>(word(bytes, 6));
  const int language = static_cast<std::int16_t>(word(bytes, 8));
  const int printerType = static_cast<std::int16_t>(word(bytes, 10));
  const int printWidth = static_cast<std::int16_t>(word(bytes, 12));
  // Every setting indexes a table of the program; one out of range would
  // pick a row that does not exist, so such a file is not ours.
  if (!isScreenModeIndex(mode) || !inRange(secondPage, 2) || !inRange(language, 2) ||
      !inRange(printerType, PrinterSettings::kPrinterTypes) ||
      !inRange(printWidth, PrinterSettings::kPrintWidths) ||
      !inRange(bytes[14], PrinterSettings::kPlacements) || !inRange(bytes[16], 2)) {
    return std::nullopt;
  }
  ConfigRecord record;
  record.screenModeIndex = static_cast<std::int16_t>(mode);
  record.secondPageAvailable = static_cast<std::int16_t>(secondPage);
  record.language = static_cast<Language>(language);
  record.printer.printerType = static_cast<std::int16_t>(printerType);
  record.printer.printWidth = static_cast<std::int16_t>(printWidth);
  record.printer.graphPlacement = bytes[14];
  // Taken unchecked and carried through the state, so saving again writes the same byte.
  record.reserved = bytes[15];
  record.transcoderMode = static_cast<TranscoderMode>(bytes[16]);
  // A damaged entry gives an empty device but does not reject the record.
  record.printerDevice = deviceEntry(bytes);
  return record;
}

namespace {

struct OpenedConfig {
  std::string path;
  std::vector<std::uint8_t> bytes;
};

// The first file that opens wins, even if its contents then prove invalid; homeDir is not tried
// after that. The name is appended directly, so a directory that is not empty must end in its
// separator.
std::optional<OpenedConfig> openConfig(const std::string& workDir, const std::string& homeDir) {
  for (const std::string& dir : {workDir, homeDir}) {
    std::string path = dir + kConfigFileName;
    if (std::optional<std::vector<std::uint8_t>> bytes = readHead(path))
      return OpenedConfig{std::move(path), std::move(*bytes)};
  }
  return std::nullopt;
}

}  // namespace

ConfigReadResult readConfigFile(const std::string& workDir, const std::string& homeDir) {
  const std::optional<OpenedConfig> opened = openConfig(workDir, homeDir);
  if (!opened) return {ConfigStatus::NotFound, {}};
  std::optional<ConfigRecord> record = decodeConfig(opened->bytes);
  if (!record) return {ConfigStatus::InvalidFormat, {}};
  return {ConfigStatus::Ok, *record};
}

std::string findConfigFile(const std::string& workDir, const std::string& homeDir) {
  const std::optional<OpenedConfig> opened = openConfig(workDir, homeDir);
  if (!opened) return {};
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(opened->path, error);
  // If no absolute path can be formed, the path as opened still names the file.
  return error ? opened->path : absolute.lexically_normal().string();
}

bool writeConfigFile(const std::filesystem::path& path, const ConfigRecord& record) {
  return writeFileSafely(path, encodeConfigFile(record));
}

bool applyConfigAtStart(AppState& state, const ConfigReadResult& result) {
  // Only an invalid file is reported to the caller; a missing one is a normal start.
  if (result.status != ConfigStatus::Ok) {
    state.screenModeIndex = 1;
    return result.status == ConfigStatus::InvalidFormat;
  }
  const ConfigRecord& record = result.record;
  state.screenModeIndex = record.screenModeIndex;
  state.secondPageAvailable = record.secondPageAvailable;
  state.language = record.language;
  state.printer = record.printer;
  state.printerDevice = record.printerDevice;
  state.configReserved = record.reserved;
  return false;
}

// The order matters: secondPageAvailable is set before the mode switch, which updates the
// second-page item, and the language before the texts are rebuilt in it. Both calls are skipped
// when nothing changes. Unlike at start-up, the transcoder mode is taken over too.
void loadSetupInto(AppState& state, const ConfigRecord& record, SetupTarget& target) {
  state.secondPageAvailable = record.secondPageAvailable;
  if (record.screenModeIndex != state.screenModeIndex) target.switchScreenMode(record.screenModeIndex);
  if (record.language != state.language) {
    state.language = record.language;
    target.rebuildTexts();
  }
  state.printer = record.printer;
  state.printerDevice = record.printerDevice;
  state.configReserved = record.reserved;
  state.transcoderMode = record.transcoderMode;
}

}  // namespace velmo
