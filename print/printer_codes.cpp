/*
 * Builds the byte sequences that set up a dot-matrix printer and announce a band of graphics, and
 * packs screen pixels into the bytes that follow. The functions keep no state, so the order is up
 * to the caller: reset, command, then as many bytes as the command announced.
 */
#include "print/printer_codes.h"

namespace velmo {
namespace {

// Screens this high or lower print vertically with ESC "K".
constexpr int kLowScreenRows = 349;

// The count goes low byte first: 670 columns (640 and the margin of 30) give 158, 2.
std::string command(char letter, int columns) {
  std::string bytes{kEsc, letter};
  bytes += static_cast<char>(columns & 0xFF);
  bytes += static_cast<char>((columns >> 8) & 0xFF);
  return bytes;
}

std::string starCommand(int density, int columns) {
  std::string bytes{kEsc, '*', static_cast<char>(density)};
  bytes += static_cast<char>(columns & 0xFF);
  bytes += static_cast<char>((columns >> 8) & 0xFF);
  return bytes;
}

}  // namespace

std::string ResetPrinterBytes(int printerType) {
  // The braces make a string of one byte with the value 24, not of 24 characters.
  std::string bytes = printerType == PrinterSettings::kIbm ? std::string{24} : std::string{kEsc, '@'};
  if (printerType == PrinterSettings::kSevenPin) return bytes + std::string{kEsc, '1'};
  return bytes + std::string{kEsc, '3', 24};
}

int BandHeight(int printerType) { return printerType == PrinterSettings::kSevenPin ? 7 : 8; }

std::string BitImageCommand(const PrinterSettings& settings, int placement, int screenHeight, int columns) {
  const bool ibm = settings.printerType == PrinterSettings::kIbm;
  if (placement != 0) {
    if (screenHeight <= kLowScreenRows || ibm) return command('K', columns);
    return starCommand(5, columns);
  }
  switch (settings.printWidth) {
    case 1: return command('K', columns);
    case 2: return command('L', columns);
    case 3: return command('Y', columns);
    case 4: return command('Z', columns);
    // Width 0 and values outside 1..4 end here.
    default: return ibm ? command('L', columns) : starCommand(6, columns);
  }
}

std::uint8_t HorizontalBandByte(const ScreenArea& area, int x, int top, int bandHeight) {
  std::uint8_t byte = 0;
  for (int i = 0; i < bandHeight; ++i) {
    const int y = top + i;
    // The row test comes first and keeps dark() inside the area. With 350 rows and bands of 8, the
    // last band starts at 344, so rows 344 to 349 fill bits 7 to 2 and bits 1 and 0 stay 0.
    if (y < area.height && area.dark(x, y)) byte |= static_cast<std::uint8_t>(0x80 >> i);
  }
  return byte;
}

std::uint8_t VerticalBandByte(const ScreenArea& area, int y, int right, int bandHeight) {
  std::uint8_t byte = 0;
  for (int i = 0; i < bandHeight; ++i) {
    const int x = right - i;
    if (x >= 0 && area.dark(x, y)) byte |= static_cast<std::uint8_t>(0x80 >> i);
  }
  return byte;
}

}  // namespace velmo
