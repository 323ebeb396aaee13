/*
 * Shows fixed text that asks for no events, its event mask being 0. Doubled tildes are reduced
 * once, in the constructor, while the line breaks are worked out again from the current width on
 * each call of lines, and drawing stops at the first line that would not fit whole.
 */
#include "calc/dialog/plain_text_view.h"

#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {
namespace {

std::string undoubledTildes(const std::string& text) {
  std::string out;
  for (std::size_t i = 0; i < text.size(); ++i) {
    out += text[i];
    // Skips the second of a pair: "~~" gives "~", "~~~" gives "~~", and a lone tilde is kept.
    if (text[i] == '~' && i + 1 < text.size() && text[i + 1] == '~') ++i;
  }
  return out;
}

}  // namespace

TPlainTextView::TPlainTextView(const TRect& bounds, std::string text)
    : TView(bounds), text_(undoubledTildes(text)) {
  eventMask = 0;
}

std::vector<std::string> TPlainTextView::lines() const {
  std::vector<std::string> out;
  for (const MarkupLine& line : splitLines(text_, size.x / kCharWidth)) out.push_back(line.text);
  return out;
}

void TPlainTextView::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kDialogBack);
  int y = 0;
  for (const std::string& line : lines()) {
    if (y + kCharHeight > size.y) break;
    drawText(canvas, 0, y, line, ui_colour::kDialogText);
    y += kCharHeight;
  }
}

}  // namespace velmo
