#pragma once
// VELMO.CFG: the user's screen mode, language, printer and keyboard choices,
// 17 bytes, little-endian, read at start-up and by Load Setup, written by
// Save Setup.
//
// The printer device (where the printer's bytes go on this platform) follows
// the 17 bytes when it is not the default one: the tag "PD", a length byte
// and that many characters. Readers that take the 17 bytes never see it, and
// a file of 17 bytes holds the default device.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "app/app_state.h"
#include "print/printer_device.h"

namespace velmo {

inline constexpr std::size_t kConfigFileSize = 17;
inline constexpr std::size_t kConfigDeviceMaxLength = kPrinterDeviceLength;
inline constexpr std::size_t kConfigFileMaxSize = kConfigFileSize + 3 + kConfigDeviceMaxLength;
inline constexpr std::uint16_t kConfigMagic = 1668;
inline constexpr std::int16_t kConfigVersion = 2097;
inline constexpr const char* kConfigFileName = "VELMO.CFG";

struct ConfigRecord {
  std::int16_t screenModeIndex = 1;
  std::int16_t secondPageAvailable = 0;
  Language language = Language::Russian;
  PrinterSettings printer;
  std::uint8_t reserved = 0;
  TranscoderMode transcoderMode = TranscoderMode::External;
  std::string printerDevice;  // empty: the default device

  bool operator==(const ConfigRecord&) const = default;
};

ConfigRecord configFromState(const AppState& state);
// The 17 bytes of the fixed layout.
std::array<std::uint8_t, kConfigFileSize> encodeConfig(const ConfigRecord& record);
// The whole file: the 17 bytes, and the printer device when it is set.
std::string encodeConfigFile(const ConfigRecord& record);
// Nothing when the bytes are not a configuration: wrong magic or version,
// fewer than 17 bytes, or a setting outside its range. Bytes after the 17
// that are no device entry are ignored (the device is then the default).
std::optional<ConfigRecord> decodeConfig(std::span<const std::uint8_t> bytes);

enum class ConfigStatus { Ok, NotFound, InvalidFormat };

struct ConfigReadResult {
  ConfigStatus status = ConfigStatus::NotFound;
  ConfigRecord record;  // meaningful when status is Ok
};

// Looks in workDir first and, when no file opens there, in homeDir.
ConfigReadResult readConfigFile(const std::string& workDir, const std::string& homeDir);
// The file readConfigFile reads, as an absolute path; empty when none opens.
std::string findConfigFile(const std::string& workDir, const std::string& homeDir);
// Writes a temporary next to `path` and renames it over; false when any step
// failed, in which case an existing file is left as it was.
bool writeConfigFile(const std::filesystem::path& path, const ConfigRecord& record);

// Start-up: takes what the file holds except the transcoder mode, which
// starts in its default. Without a valid file only the screen mode is reset.
// Returns true when a file existed but was invalid.
bool applyConfigAtStart(AppState& state, const ConfigReadResult& result);

// What Load Setup needs from the application besides the state.
class SetupTarget {
 public:
  virtual ~SetupTarget() = default;
  // Switches to the mode as the screen-mode command does (mode set, then the
  // second-page item brought up to date).
  virtual void switchScreenMode(int index) = 0;
  // Menu bar and status line rebuilt in the state's language, texts told.
  virtual void rebuildTexts() = 0;
};

// Load Setup once the file was read and decoded.
void loadSetupInto(AppState& state, const ConfigRecord& record, SetupTarget& target);

}  // namespace velmo
