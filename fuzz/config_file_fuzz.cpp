// The configuration reader on arbitrary bytes: it accepts or rejects, and a
// record it accepts survives a write and a read unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "app/config_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::optional<velmo::ConfigRecord> record = velmo::decodeConfig(std::span(data, size));
  if (record) {
    const std::string bytes = velmo::encodeConfigFile(*record);
    const auto* raw = reinterpret_cast<const std::uint8_t*>(bytes.data());
    if (velmo::decodeConfig(std::span(raw, bytes.size())) != record) std::abort();
    // The device it names is read as printing reads it.
    velmo::ParsePrinterDevice(record->printerDevice, "");
  }
  return 0;
}
