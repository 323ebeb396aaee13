// Text in the bitmap screen fonts.
#include "ui/platform/canvas.h"
#include "ui/platform/font.h"

namespace velmo {

// Counts bytes, since every char of the text takes one cell: "abc" measures 24 pixels in the
// normal font and 12 in the condensed one.
int Canvas::textWidth(std::string_view text) const {
  const int cell = state_.font == FontKind::Condensed ? kCondensedFontWidth : kNormalFontWidth;
  return static_cast<int>(text.size()) * cell;
}

int Canvas::textHeight(std::string_view) const { return kFontHeight; }

void Canvas::outTextXY(int x, int y, std::string_view text) {
  const int width = textWidth(text);
  const int height = textHeight(text);
  switch (state_.textHorizontal) {
    case TextHorizontal::Left:
      break;
    case TextHorizontal::Centre:
      // Cell widths are 4 or 8, so half the width is exact: three normal cells move x left by 12.
      x -= width / 2;
      break;
    case TextHorizontal::Right:
      x -= width;
      break;
  }
  switch (state_.textVertical) {
    case TextVertical::Top:
      break;
    case TextVertical::Centre:
      y -= height / 2;
      break;
    case TextVertical::Bottom:
      y -= height;
      break;
  }

  const bool condensed = state_.font == FontKind::Condensed;
  const FontGlyphs& font = condensed ? condensedFont() : screenFont();
  const int cell = condensed ? kCondensedFontWidth : kNormalFontWidth;
  const Clip clip = clipRect();
  const int left = x + state_.viewport.left;
  const int top = y + state_.viewport.top;
  // Glyph rows run from top to top + 7, so text with top + 8 equal to clip.top still lies wholly
  // above the clip.
  if (top > clip.bottom || top + kFontHeight <= clip.top) return;
  const std::uint8_t colour = state_.colour;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const int cx = left + static_cast<int>(i) * cell;
    // Cells advance rightwards, so once one starts beyond the clip no later one can show; cells
    // cut by an edge are left to the clip passed to plot.
    if (cx > clip.right) break;
    if (cx + cell <= clip.left) continue;
    // Without the cast, characters from 0x80 up would give a wrong index where char is signed.
    const Glyph& glyph = font[static_cast<unsigned char>(text[i])];
    for (int r = 0; r < kFontHeight; ++r) {
      const std::uint8_t bits = glyph[static_cast<std::size_t>(r)];
      if (bits == 0) continue;
      for (int c = 0; c < cell; ++c) {
        // Clear bits write nothing, so the picture shows through between the strokes.
        if ((bits >> (7 - c)) & 1) plot(cx + c, top + r, colour, WriteMode::Copy, clip);
      }
    }
  }
}

void Canvas::outText(std::string_view text) {
  outTextXY(state_.position.x, state_.position.y, text);
  // Left-aligned calls continue where the last one ended; other alignments leave the position
  // alone.
  if (state_.textHorizontal == TextHorizontal::Left) state_.position.x += textWidth(text);
}

}  // namespace velmo
