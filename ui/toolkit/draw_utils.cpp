/*
 * Draws rectangles and marked-up text through a canvas. TRect leaves out its far corner but the
 * canvas calls include it, so the right and bottom edges are drawn at b - 1, and empty rectangles
 * are turned away first. The helpers set the canvas state they need and do not restore it.
 */
#include "ui/toolkit/draw_utils.h"

#include "ui/platform/canvas.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

void fillRect(Canvas& canvas, const TRect& r, std::uint8_t colour) {
  if (r.isEmpty()) return;
  canvas.setFillStyle(FillStyle::Solid, colour);
  canvas.bar(r.a.x, r.a.y, r.b.x - 1, r.b.y - 1);
}

void frameRect(Canvas& canvas, const TRect& r, std::uint8_t colour) {
  if (r.isEmpty()) return;
  canvas.setWriteMode(WriteMode::Copy);
  canvas.setLineStyle(LineStyle::Solid);
  canvas.setColour(colour);
  canvas.rectangle(r.a.x, r.a.y, r.b.x - 1, r.b.y - 1);
}

void bevelRect(Canvas& canvas, const TRect& r, bool raised) {
  if (r.isEmpty()) return;
  canvas.setWriteMode(WriteMode::Copy);
  canvas.setLineStyle(LineStyle::Solid);
  const std::uint8_t light = raised ? ui_colour::kBevelLight : ui_colour::kBevelDark;
  const std::uint8_t dark = raised ? ui_colour::kBevelDark : ui_colour::kBevelLight;
  canvas.setColour(light);
  canvas.line(r.a.x, r.a.y, r.b.x - 1, r.a.y);
  canvas.line(r.a.x, r.a.y, r.a.x, r.b.y - 1);
  // The dark lines come last and so own the two shared corners, top right and bottom left.
  canvas.setColour(dark);
  canvas.line(r.a.x, r.b.y - 1, r.b.x - 1, r.b.y - 1);
  canvas.line(r.b.x - 1, r.a.y, r.b.x - 1, r.b.y - 1);
}

void drawText(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t colour) {
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  canvas.setFont(FontKind::Normal);
  canvas.setColour(colour);
  canvas.outTextXY(x, y, text);
}

void drawMarkup(Canvas& canvas, int x, int y, std::string_view text, std::uint8_t normal,
                std::uint8_t highlight) {
  for (const auto& span : splitTildes(text)) {
    drawText(canvas, x, y, span.text, span.highlighted ? highlight : normal);
    // Each span starts where the last one ended: for "~F~ile" the F is drawn at x and "ile" at x +
    // 8.
    x += static_cast<int>(span.text.size()) * kCharWidth;
  }
}

int markupWidth(std::string_view text) {
  // Tildes take no room, so "~F~ile" measures 4 * 8 = 32 pixels.
  return static_cast<int>(stripTildes(text).size()) * kCharWidth;
}

}  // namespace velmo
