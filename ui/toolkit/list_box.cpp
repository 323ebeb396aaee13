/*
 * Shows a column of strings with one focused item and the scrolling that keeps it in view. Keys,
 * clicks and the scroll bar lead to focusItem, which clamps the index, moves the top row and
 * updates the bar. The bar's value is the focused item, not the top row. Choosing an item by Enter
 * or double click is broadcast to the owner.
 */
#include "ui/toolkit/list_box.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/scroll_bar.h"

namespace velmo {

TListBox::TListBox(const TRect& bounds, TScrollBar* scrollBar) : TView(bounds), scrollBar_(scrollBar) {
  options |= ofSelectable | ofFirstClick;
  eventMask |= evBroadcast;
}

int TListBox::visibleRows() const { return std::max(1, size.y / kListRowHeight); }

void TListBox::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  focused_ = 0;
  top_ = 0;
  // The range is counted in items: 20 of them give 0 to 19.
  if (scrollBar_)
    scrollBar_->setParams(0, 0, std::max(0, static_cast<int>(items_.size()) - 1), visibleRows() - 1, 1);
  drawView();
}

void TListBox::focusItem(int index) {
  const int n = static_cast<int>(items_.size());
  if (n == 0) return;
  focused_ = std::clamp(index, 0, n - 1);
  if (focused_ < top_) top_ = focused_;
  // With 6 rows and top_ at 0, focusing item 8 sets top_ to 3, which puts the item in the last
  // row.
  if (focused_ >= top_ + visibleRows()) top_ = focused_ - visibleRows() + 1;
  // Set only on a difference, as a change of the bar comes back here through handleEvent.
  if (scrollBar_ && scrollBar_->value() != focused_) scrollBar_->setValue(focused_);
  drawView();
}

std::string TListBox::shownText(int index) const {
  // Works on a copy: a last byte 0x01 is shown as 0xFB and 0x00 as a blank, while items_ keeps the
  // mark. The index must be that of an item.
  std::string s = items_[index];
  if (!s.empty() && s.back() == '\x01') s.back() = '\xFB';
  if (!s.empty() && s.back() == '\x00') s.back() = ' ';
  return s;
}

void TListBox::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kListBack);
  const int rows = visibleRows();
  for (int r = 0; r < rows; ++r) {
    const int i = top_ + r;
    if (i >= static_cast<int>(items_.size())) break;
    const int y = r * kListRowHeight;
    const bool lit = i == focused_;
    if (lit)
      fillRect(canvas, TRect(0, y, size.x, y + kListRowHeight),
               focused() ? ui_colour::kListFocusBack : ui_colour::kSelectionBack);
    std::string text = shownText(i);
    const int columns = std::max(0, (size.x - 4) / kCharWidth);
    if (static_cast<int>(text.size()) > columns) text.resize(columns);
    drawText(canvas, 2, y + 1, text, lit && focused() ? ui_colour::kListFocusText : ui_colour::kListText);
  }
}

void TListBox::chooseFocused() {
  // The list passes itself along, so that the owner can tell which list was used.
  if (owner && !items_.empty()) message(owner, evBroadcast, cmListItemSelected, this);
}

void TListBox::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    const int row = makeLocal(event.mouse.where).y / kListRowHeight;
    // A click below the last item is clamped to that item.
    focusItem(top_ + row);
    if (event.mouse.doubleClick) chooseFocused();
    clearEvent(event);
  } else if (event.what == evKeyDown && focused() &&
             (!owner || owner->currentPhase() == TGroup::Phase::Focused)) {
    const int n = static_cast<int>(items_.size());
    switch (event.keyDown.keyCode) {
      case key::kUp: focusItem(focused_ - 1); break;
      case key::kDown: focusItem(focused_ + 1); break;
      case key::kPgUp: focusItem(focused_ - visibleRows()); break;
      case key::kPgDn: focusItem(focused_ + visibleRows()); break;
      case key::kHome: focusItem(0); break;
      // With no items this passes -1, but focusItem returns before it clamps.
      case key::kEnd: focusItem(n - 1); break;
      case key::kEnter: chooseFocused(); break;
      default: return;
    }
    clearEvent(event);
  } else if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
             scrollBar_ && event.message.infoPtr == scrollBar_) {
    if (scrollBar_->value() != focused_) focusItem(scrollBar_->value());
  }
}

}  // namespace velmo
