/*
 * Shows a column of items and turns clicks, arrows, Space and hot letters into presses of one
 * item. The base class keeps the highlight and the value, while the derived classes decide what a
 * press does to the value and which items are marked. Moving the highlight and setting the value
 * each call a hook, through which radio buttons keep highlight and choice together. Keys may
 * arrive in several phases of the owner's dispatch, so the handler checks the phase before it
 * acts.
 */
#include "ui/toolkit/cluster.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/key_letters.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

namespace {
constexpr int kPreferredRow = 10;
constexpr std::uint8_t kHot = 4;
}  // namespace

TCluster::TCluster(const TRect& bounds, std::vector<std::string> items)
    : TView(bounds), items_(std::move(items)) {
  options |= ofSelectable | ofFirstClick | ofPreProcess | ofPostProcess;
}

void TCluster::setValue(std::uint32_t value) {
  value_ = value;
  // The hook runs before the redraw so that a highlight it moves is drawn in its new place.
  valueChanged();
  drawView();
}

void TCluster::focusItem(int item) {
  if (item >= 0 && item < itemCount()) sel_ = item;
}

int TCluster::rowHeight() const {
  const int n = std::max(1, itemCount());
  // 60 pixels for 4 items would give 15 each, limited to 10. Rows are never lower than a
  // character, so too many items run past the bottom.
  return std::max(kCharHeight, std::min(kPreferredRow, size.y / n));
}

void TCluster::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kDialogBack);
  const int h = rowHeight();
  for (int i = 0; i < itemCount(); ++i) {
    const int y = i * h + (h - kCharHeight) / 2;
    const bool lit = focused() && i == sel_;
    if (lit) fillRect(canvas, TRect(0, i * h, size.x, (i + 1) * h), ui_colour::kSelectionBack);
    std::string mark = marker();
    // Index 2 is the blank between the brackets, so a marker must keep its opening bracket at
    // index 1.
    if (marked(i)) mark[2] = mark[1] == '[' ? 'X' : '\x07';
    const std::uint8_t text = lit ? ui_colour::kSelectionText : ui_colour::kDialogText;
    drawText(canvas, 0, y, mark, text);
    drawMarkup(canvas, static_cast<int>(mark.size()) * kCharWidth, y, items_[i], text, kHot);
  }
}

void TCluster::moveTo(int item) {
  if (item < 0 || item >= itemCount()) return;
  sel_ = item;
  // Radio buttons press the item here, so an arrow key also changes the choice; check boxes only
  // move the highlight.
  movedTo(item);
  drawView();
}

void TCluster::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    const int item = makeLocal(event.mouse.where).y / rowHeight();
    if (item >= 0 && item < itemCount()) {
      sel_ = item;
      press(item);
      drawView();
    }
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown) return;
  auto* group = owner;
  // Arrows and Space count only in the focused phase, so the passes before and after it do not act
  // on them. A cluster without an owner needs only the focus.
  const bool focusedPhase = focused() && (!group || group->currentPhase() == TGroup::Phase::Focused);
  const std::uint16_t code = event.keyDown.keyCode;
  if (focusedPhase) {
    switch (code) {
      // The key is cleared even at the first or last item, where moveTo() does nothing; the
      // highlight does not wrap round.
      case key::kUp: moveTo(sel_ - 1); clearEvent(event); return;
      case key::kDown: moveTo(sel_ + 1); clearEvent(event); return;
      case key::kSpace:
        press(sel_);
        drawView();
        clearEvent(event);
        return;
      default: break;
    }
  }
  // Hot letters: with Alt from anywhere in the dialog, plain ones here.
  auto* p = program();
  const auto fold = [p](unsigned char c) { return p ? p->hotKeyLetter(c) : c; };
  unsigned char letter = 0;
  if (event.keyDown.charCode == 0)
    letter = altLetterOf(code);
  else if (focused() || (group && group->currentPhase() == TGroup::Phase::PostProcess))
    letter = event.keyDown.charCode;
  // A plain letter is left alone in the first pass, so that the focused control can take it before
  // this cluster does; Alt letters go on.
  if (!letter || (group && group->currentPhase() == TGroup::Phase::PreProcess && event.keyDown.charCode != 0))
    return;
  // When two items share a hot letter, the first one is always pressed.
  for (int i = 0; i < itemCount(); ++i) {
    const unsigned char hot = hotLetter(items_[i]);
    if (hot && fold(hot) == fold(letter)) {
      if (!focused()) select();
      sel_ = i;
      press(i);
      drawView();
      clearEvent(event);
      return;
    }
  }
}

// With value 5 (items 0 and 2), pressing item 0 leaves 4. An item number must be below 32, the
// bits of the value.
void TCheckBoxes::press(int item) { value_ ^= 1u << item; }

void TRadioButtons::press(int item) { value_ = static_cast<std::uint32_t>(item); }

// A value that matches no item leaves the highlight where it was, and no item is marked.
void TRadioButtons::valueChanged() { focusItem(static_cast<int>(value_)); }

}  // namespace velmo
