#pragma once
// The printer port of this platform. There is no parallel port to write to;
// the printer device setting says where the byte stream goes:
//  - empty: the file "velmo.prn" in the temporary directory, appended to;
//  - a path: a file (created or appended to) or a device such as
//    /dev/usb/lp0;
//  - "|" and a command: a program started without a shell, its arguments a
//    list (split at blanks; double quotes keep blanks in an argument), that
//    reads the bytes from a pipe on its standard input, e.g. "|lp -o raw".
// Nothing blocks for ever: a write that cannot go on for the timeout
// (10 seconds) counts as the printer not being ready, as does a write
// error, a full disk, a closed pipe, a device that refuses the bytes or a
// program that fails.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

#include "print/printer_port.h"

namespace velmo {

inline constexpr const char* kDefaultPrinterFile = "velmo.prn";
inline constexpr int kPrinterTimeoutMs = 10000;
// The longest device setting (the setup dialog's input line, the
// configuration file).
inline constexpr std::size_t kPrinterDeviceLength = 79;

struct PrinterDevice {
  enum class Kind { File, Program };
  Kind kind = Kind::File;
  std::filesystem::path file;          // Kind::File
  std::vector<std::string> arguments;  // Kind::Program: the program first

  bool operator==(const PrinterDevice&) const = default;
};

// The default file: in `tempDir` when it is set, else in the system's
// temporary directory.
std::filesystem::path DefaultPrinterFile(const std::string& tempDir);

// The device of a setting; nothing for a setting that names no program
// ("|" alone) or leaves a quote open.
std::optional<PrinterDevice> ParsePrinterDevice(std::string_view setting, const std::string& tempDir);

// A printer port on a device. It opens (or starts its program) at the first
// write of a job and again after a failure, so that a retry finds it ready.
class DevicePrinterPort final : public PrinterPort {
 public:
  // A device that could not be parsed: every write is "not ready".
  explicit DevicePrinterPort(std::optional<PrinterDevice> device, int timeoutMs = kPrinterTimeoutMs);
  ~DevicePrinterPort() override;
  DevicePrinterPort(const DevicePrinterPort&) = delete;
  DevicePrinterPort& operator=(const DevicePrinterPort&) = delete;

  int write(std::string_view bytes) override;
  // Closes the device; a program gets the end of its input and must end
  // well within the timeout.
  int finish() override;

  // What went wrong last, for the console; empty while all went well.
  const std::string& lastError() const { return lastError_; }
  std::size_t bytesWritten() const { return bytesWritten_; }

 private:
  bool open();
  int fail(const std::string& what, int errorNumber);
  int conditionOfDevice() const;
  int closeAll();

  std::optional<PrinterDevice> device_;
  int timeoutMs_;
  int fd_ = -1;
  pid_t child_ = -1;
  std::string lastError_;
  std::size_t bytesWritten_ = 0;
};

}  // namespace velmo
