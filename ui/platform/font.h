#pragma once
// The screen fonts: 8x8 glyphs for the 256 characters of code page 866, and
// a condensed 4x8 form of them for the text viewer's small font.

#include <array>
#include <cstdint>

namespace velmo {

// One byte per row from the top; bit 7 is the leftmost pixel. Condensed
// glyphs use the top four bits only.
using Glyph = std::array<std::uint8_t, 8>;
using FontGlyphs = std::array<Glyph, 256>;

inline constexpr int kFontHeight = 8;
inline constexpr int kNormalFontWidth = 8;
inline constexpr int kCondensedFontWidth = 4;

const FontGlyphs& screenFont();
// The 8x8 glyphs at half width (see condenseGlyph for which columns are kept).
const FontGlyphs& condensedFont();

// The condensed form of one glyph.
Glyph condenseGlyph(const Glyph& glyph);

}  // namespace velmo
