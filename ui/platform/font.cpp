#include "ui/platform/font.h"

namespace velmo {

// Written at build time from the distribution's VGA console font.
extern const FontGlyphs kScreenFontGlyphs;

namespace {

FontGlyphs makeCondensed() {
  FontGlyphs out{};
  for (std::size_t c = 0; c < out.size(); ++c) out[c] = condenseGlyph(kScreenFontGlyphs[c]);
  return out;
}

}  // namespace

Glyph condenseGlyph(const Glyph& glyph) {
  // Source columns of each condensed column: 0-1, 3, 5-6 and 7. The VGA
  // glyphs draw their strokes two pixels wide within columns 0..6 and leave
  // column 7 empty except where a glyph joins its neighbour (box drawing,
  // blocks), so this keeps every stroke, keeps the gap between letters and
  // keeps box lines joined.
  static constexpr std::uint8_t kSources[4] = {0xC0, 0x10, 0x06, 0x01};
  Glyph out{};
  for (std::size_t r = 0; r < glyph.size(); ++r) {
    std::uint8_t bits = 0;
    for (int column = 0; column < 4; ++column) {
      if (glyph[r] & kSources[column]) bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
    }
    out[r] = bits;
  }
  return out;
}

const FontGlyphs& screenFont() { return kScreenFontGlyphs; }

const FontGlyphs& condensedFont() {
  static const FontGlyphs kCondensed = makeCondensed();
  return kCondensed;
}

}  // namespace velmo
