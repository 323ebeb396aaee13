/*
 * Paints marked-up text, either as a wrapped block that takes no events or as a one-line label
 * that hands the focus to a linked control. The label does not own that control, which must stay
 * alive as long as the label draws or handles events.
 */
#include "ui/toolkit/static_text.h"

#include "ui/platform/canvas.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/key_letters.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

namespace {
constexpr std::uint8_t kHighlight = 4;
constexpr int kLineHeight = 9;
}  // namespace

TStaticText::TStaticText(const TRect& bounds, std::string text) : TView(bounds), text_(std::move(text)) {
  eventMask = 0;
}

void TStaticText::setText(std::string text) {
  text_ = std::move(text);
  drawView();
}

void TStaticText::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kDialogBack);
  // A view narrower than one character still asks for one column, never zero.
  const int columns = std::max(1, size.x / kCharWidth);
  int y = 0;
  for (const auto& line : splitLines(text_, columns)) {
    // A line that would be cut off at the bottom is left out whole, with all that follow.
    if (y + kCharHeight > size.y) break;
    const int width = markupWidth(line.text);
    const int x = line.centred ? std::max(0, (size.x - width) / 2) : 0;
    drawMarkup(canvas, x, y, line.text, ui_colour::kDialogText, kHighlight);
    y += kLineHeight;
  }
}

TLabel::TLabel(const TRect& bounds, std::string text, TView* link)
    : TView(bounds), text_(std::move(text)), link_(link) {
  options |= ofPreProcess | ofPostProcess;
  eventMask = evMouseDown | evKeyDown | evBroadcast;
}

void TLabel::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kDialogBack);
  const bool lit = link_ && link_->focused();
  drawMarkup(canvas, 0, (size.y - kCharHeight) / 2, text_,
             lit ? ui_colour::kFocusText : ui_colour::kDialogText, kHighlight);
}

void TLabel::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  // Without a link the label is plain text and leaves every event to others.
  if (!link_) return;
  if (event.what == evMouseDown) {
    link_->select();
    clearEvent(event);
  } else if (event.what == evKeyDown && event.keyDown.charCode == 0) {
    const unsigned char hot = hotLetter(text_);
    const unsigned char letter = altLetterOf(event.keyDown.keyCode);
    auto* p = program();
    // Both letters must be nonzero, or a label without a hot letter would match a key without a
    // letter. Both go through hotKeyLetter, so case does not matter by default.
    if (hot && letter && p && p->hotKeyLetter(hot) == p->hotKeyLetter(letter)) {
      link_->select();
      clearEvent(event);
    }
  } else if (event.what == evBroadcast &&
             (event.message.command == cmReceivedFocus || event.message.command == cmReleasedFocus)) {
    // The colour is worked out in draw from the link's focus, so any focus change repaints.
    drawView();
  }
}

}  // namespace velmo
