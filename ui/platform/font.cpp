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
  Glyph out{};
  for (std::size_t r = 0; r < glyph.size(); ++r) {
    std::uint8_t bits = 0;
    for (int column = 0; column < 4; ++column) {
      const int pair = (glyph[r] >> (6 - 2 * column)) & 0x3;
      if (pair != 0) bits = static_cast<std::uint8_t>(bits | (0x80 >> column));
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
