#pragma once
// The printer choices the setup dialog makes and the configuration file keeps.

#include <cstdint>

namespace velmo {

struct PrinterSettings {
  std::int16_t printerType = 0;    // 0 Epson, 1 IBM, 2 7-pin
  std::int16_t printWidth = 0;     // 0 "170 mm (Epson)" .. 4 "68 mm"
  std::uint8_t graphPlacement = 0; // 0 horizontal, 1 vertical

  static constexpr int kPrinterTypes = 3;
  static constexpr int kPrintWidths = 5;
  static constexpr int kPlacements = 2;
  static constexpr int kEpson = 0;
  static constexpr int kIbm = 1;
  static constexpr int kSevenPin = 2;

  bool operator==(const PrinterSettings&) const = default;
};

}  // namespace velmo
