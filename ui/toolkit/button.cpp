/*
 * Draws a push button and turns clicks, keys and the default broadcast into its command. All three
 * ways end in press(), which checks that the command is enabled and then posts it as a new event
 * instead of acting itself. The same enabled state chooses the colours, so the button redraws
 * itself when the command set changes.
 */
#include "ui/toolkit/button.h"

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/key_letters.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

TButton::TButton(const TRect& bounds, std::string text, int command, bool isDefault)
    : TView(bounds), command_(command), default_(isDefault) {
  auto parts = splitCaptionHint(text);
  caption_ = std::move(parts.caption);
  hint_ = std::move(parts.hint);
  // Post-processing lets the button see plain letters that the focused control left over; without
  // the broadcast bit below, neither cmDefault nor cmCommandSetChanged would be handled.
  options |= ofSelectable | ofFirstClick | ofPostProcess;
  eventMask |= evBroadcast;
}

void TButton::press() {
  if (!commandEnabled(command_)) return;
  putEvent(TEvent::command(command_, this));
}

void TButton::draw(Canvas& canvas) {
  const bool enabled = commandEnabled(command_);
  const TRect face = getExtent();
  fillRect(canvas, face, ui_colour::kButtonBack);
  bevelRect(canvas, face, true);
  if (focused()) frameRect(canvas, TRect(1, 1, size.x - 1, size.y - 1), ui_colour::kFocusText);
  // Disabled wins over default, and the hot letter then takes the plain text colour, so it no
  // longer stands out.
  const std::uint8_t text = !enabled ? ui_colour::kMenuDisabled
                            : default_ ? ui_colour::kButtonDefaultText
                                       : ui_colour::kButtonText;
  const int x = (size.x - markupWidth(caption_)) / 2;
  const int y = (size.y - kCharHeight) / 2;
  drawMarkup(canvas, x, y, caption_, text, enabled ? ui_colour::kButtonHot : text);
}

void TButton::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  switch (event.what) {
    case evMouseDown: {
      TEvent up;
      // The loop uses up the mouse moves and leaves the event that ended it in `up`. Releasing
      // outside the button therefore cancels the click.
      while (mouseEvent(up, evMouseMove)) {
      }
      if (up.what == evMouseUp && containsMouse(up)) press();
      clearEvent(event);
      break;
    }
    case evKeyDown: {
      const std::uint16_t code = event.keyDown.keyCode;
      const unsigned char hot = hotLetter(caption_);
      auto* p = program();
      // Folding both letters through the program lets them match as it defines; without a program
      // only the exact character matches.
      const auto fold = [p](unsigned char c) { return p ? p->hotKeyLetter(c) : c; };
      bool hit = false;
      if (hot) {
        // A key without a character may be an Alt combination, which works whether or not the
        // button has the focus.
        if (event.keyDown.charCode == 0) {
          const unsigned char letter = altLetterOf(code);
          hit = letter && fold(letter) == fold(hot);
        } else if ((owner && owner->currentPhase() == TGroup::Phase::PostProcess) || focused()) {
          // Plain letters press buttons unless a control before took them.
          hit = fold(event.keyDown.charCode) == fold(hot);
        }
      }
      if (focused() && (code == key::kSpace || code == key::kEnter)) hit = true;
      if (hit) {
        // The key is used up even when the command is disabled, as press() then returns without
        // posting anything.
        press();
        clearEvent(event);
      }
      break;
    }
    case evBroadcast:
      // A disabled default button leaves the broadcast uncleared, unlike a key that hits it.
      if (event.message.command == cmDefault && default_ && commandEnabled(command_)) {
        press();
        clearEvent(event);
      } else if (event.message.command == cmCommandSetChanged) {
        drawView();
      }
      break;
    default: break;
  }
}

}  // namespace velmo
