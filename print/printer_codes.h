#pragma once
// The control sequences of the dot-matrix printers (Epson ESC/P, the IBM
// graphics printer, 7-pin printers) and the bit-image bytes of a screen area.

#include <cstdint>
#include <string>

#include "print/printer_settings.h"
#include "print/screen_area.h"

namespace velmo {

inline constexpr char kEsc = 27;
// The blank left margin in front of every band, in columns.
inline constexpr int kBandMargin = 30;

// Epson and 7-pin: ESC "@"; IBM: CAN; then the line spacing: ESC "3" 24
// (24/216 inch) for Epson and IBM, ESC "1" (7/72 inch) for 7-pin.
std::string ResetPrinterBytes(int printerType);

// Rows per band: 8 for Epson and IBM, 7 for the 7-pin type.
int BandHeight(int printerType);

// The bit-image command of one band (ESC, letter, and for ESC "*" its
// density) followed by nL nH for `columns` columns. Vertical placement
// ignores the print width and depends on the screen's height.
std::string BitImageCommand(const PrinterSettings& settings, int placement, int screenHeight, int columns);

// Horizontal placement: the column byte of x for the band whose top row is
// `top`; the top row is bit 7. Rows below the area are blank.
std::uint8_t HorizontalBandByte(const ScreenArea& area, int x, int top, int bandHeight);
// Vertical placement: the byte of row y for the band whose right column is
// `right`: column x gives bit 7 - (right - x). Columns left of 0 are blank.
std::uint8_t VerticalBandByte(const ScreenArea& area, int y, int right, int bandHeight);

}  // namespace velmo
