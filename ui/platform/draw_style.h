#pragma once
// Line styles, fill patterns, write modes and text placement of a Canvas.

#include <array>
#include <cstdint>

namespace velmo {

// A line style is a 16-bit pattern walked along the line from its first
// point: pixel i of a line is drawn when bit 15 - (i mod 16) is set.
enum class LineStyle : std::uint8_t {
  Solid,   // 0xFFFF
  Dotted,  // 0xCCCC
  Centre,  // 0xFC78: a long dash and a short dash
  Dashed,  // 0xF8F8
  User,    // the pattern given with the style
};

inline constexpr std::uint16_t kSolidPattern = 0xFFFF;
inline constexpr std::uint16_t kDottedPattern = 0xCCCC;
inline constexpr std::uint16_t kCentrePattern = 0xFC78;
inline constexpr std::uint16_t kDashedPattern = 0xF8F8;

// The pattern of a predefined style (User gives the solid pattern).
std::uint16_t linePattern(LineStyle style);

// Thick lines are three pixels wide: the line and its neighbours across it.
enum class LineWidth : std::uint8_t { Thin = 1, Thick = 3 };

// Copy replaces pixels; Xor combines the colour into them, so that drawing
// the same figure twice restores the picture. The write mode applies to
// lines, rectangles and polygon outlines; fills, text and pixels always copy.
enum class WriteMode : std::uint8_t { Copy, Xor };

// An 8x8 fill pattern, one byte per row from the top; bit 7 is the leftmost
// pixel. Set bits take the fill colour, clear bits the background colour.
// The pattern is aligned to the canvas, not to the figure, so that adjacent
// fills join seamlessly.
using FillPattern = std::array<std::uint8_t, 8>;

enum class FillStyle : std::uint8_t {
  Empty,          // background colour only
  Solid,
  Line,           // horizontal bands
  LightSlash,
  Slash,
  Backslash,
  LightBackslash,
  Hatch,
  CrossHatch,
  Interleave,
  WideDot,
  CloseDot,
  User,           // the pattern given with the style
};

// The pattern of a predefined fill style (User gives the solid pattern).
FillPattern fillPattern(FillStyle style);

enum class TextHorizontal : std::uint8_t {
  Left,    // the text starts at x
  Centre,  // the text is centred on x (its left edge at x - width / 2)
  Right,   // the text ends just before x (its left edge at x - width)
};
enum class TextVertical : std::uint8_t {
  Top,     // the text's top row is y
  Centre,  // its top row at y - height / 2
  Bottom,  // its bottom row just above y (its top at y - height)
};

enum class FontKind : std::uint8_t {
  Normal,     // 8x8 cells
  Condensed,  // 4x8 cells, for the text viewer's small font
};

}  // namespace velmo
