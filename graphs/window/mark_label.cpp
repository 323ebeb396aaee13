/*
 * Turns an input line into a label that follows its text in width and can be dragged or removed by
 * mouse. handleEvent takes the right button, Esc, the marks command and other mouse presses for
 * itself and passes the rest to the input line, comparing the text before and after to decide on
 * refitting and calling changed().
 */
#include "graphs/window/mark_label.h"

#include <algorithm>
#include <memory>

#include "graphs/graph_commands.h"
#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/program.h"

namespace velmo {

namespace {

constexpr int kGlyph = 8;

TRect LabelBounds(TPoint where, const std::string& text) {
  // An empty text still counts as one glyph, so the label keeps 8 pixels to click on; "AB" gives
  // 16.
  const int width = kGlyph * std::max<int>(1, static_cast<int>(text.size()));
  return TRect(where, where + TPoint{width, kGlyph});
}

}  // namespace

TMarkLabel::TMarkLabel(TPoint where, std::string text, std::uint8_t colour)
    : TInputLine(LabelBounds(where, text), kMarkLabelLength), colour_(colour) {
  setText(std::move(text));
  options |= ofSelectable | ofFirstClick;
}

void TMarkLabel::draw(Canvas& canvas) {
  canvas.setColour(colour_);
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  canvas.outTextXY(0, 0, text());
}

void TMarkLabel::fitWidth() {
  const TRect wanted = LabelBounds(origin, text());
  if (wanted.b.x - wanted.a.x == size.x) return;
  changeBounds(wanted);
  if (owner) owner->drawView();
}

void TMarkLabel::removeSelf() {
  // Called while the label is still in its window, before remove() takes it out.
  changed();
  TProgram* p = program();
  TGroup* window = owner;
  if (!window) return;
  std::unique_ptr<TView> self = window->remove(this);
  window->drawView();
  // handleEvent of this same object is still running, so the program takes ownership; after this
  // call handleEvent returns without touching the label.
  if (p) p->dispose(std::move(self));
}

void TMarkLabel::drag(TEvent& event) {
  const TPoint grip = makeLocal(event.mouse.where);
  bool moved = false;
  while (mouseEvent(event, evMouseMove)) {
    const TPoint inOwner = owner->makeLocal(event.mouse.where);
    TPoint to{inOwner.x - grip.x, inOwner.y - grip.y};
    // The inner max keeps the upper limit from going below 0, which std::clamp does not allow: in
    // an owner 300 wide, a label of 80 stops at 220 and one of 320 stays at 0.
    to.x = std::clamp(to.x, 0, std::max(0, owner->size.x - size.x));
    to.y = std::clamp(to.y, 0, std::max(0, owner->size.y - size.y));
    changeBounds(TRect(to, to + size));
    owner->drawView();
    moved = true;
  }
  if (moved) changed();
}

void TMarkLabel::marksCommand(TEvent& event) {
  clearEvent(event);
  if (owner) message(owner, evBroadcast, cmMarks);
}

void TMarkLabel::handleEvent(TEvent& event) {
  if (event.what == evMouseDown && (event.mouse.buttons & 2) != 0) {
    clearEvent(event);
    removeSelf();
    return;
  }
  if (event.what == evKeyDown && event.keyDown.keyCode == key::kEsc && focused()) {
    clearEvent(event);
    removeSelf();
    return;
  }
  if (event.what == evCommand && event.message.command == cmMarks) {
    marksCommand(event);
    return;
  }
  if (event.what == evMouseDown && owner) {
    if (!getState(sfSelected)) select();
    drag(event);
    clearEvent(event);
    return;
  }
  const std::string before = text();
  TInputLine::handleEvent(event);
  if (text() != before) {
    fitWidth();
    changed();
  }
}

}  // namespace velmo
