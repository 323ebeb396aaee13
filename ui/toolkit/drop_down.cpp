/*
 * Lets the user pick from a list that runs as a small modal dialog. Both the drop-down and the
 * input history go through runPickList(), which places the window, runs it and returns an index or
 * -1. Check marks travel inside the item strings as their last byte. The open list edits its own
 * copy and writes it back to the caller's vector after each check key, so changed marks stay even
 * when the list is cancelled.
 */
#include "ui/toolkit/drop_down.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/platform/keyboard.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/list_box.h"
#include "ui/toolkit/program.h"

namespace velmo {

namespace {

// A code 0 at the end is a real character of the std::string and counts in size(). Items ending in
// anything else carry no mark and are left alone by the check keys.
bool markable(const std::string& s) { return !s.empty() && (s.back() == '\x00' || s.back() == '\x01'); }

// Holds a reference to the caller's vector, which must therefore outlive the list.
class TCheckList : public TListBox {
 public:
  TCheckList(const TRect& bounds, std::vector<std::string>& items, bool checkMarks)
      : TListBox(bounds), target_(items), checkMarks_(checkMarks) {
    setItems(items);
  }
  void handleEvent(TEvent& event) override {
    if (checkMarks_ && event.what == evKeyDown) {
      // applyCheckKey() moves this local copy of the focus, which is then handed back through
      // focusItem(). Keys it does not know go on to the plain list box.
      int f = focusedItem();
      if (applyCheckKey(mutableItems(), f, event.keyDown.keyCode)) {
        target_ = items();
        focusItem(f);
        clearEvent(event);
        return;
      }
    }
    TListBox::handleEvent(event);
  }

 private:
  std::vector<std::string>& target_;
  bool checkMarks_;
};

// Ends with cmOK as soon as the list reports a selected item; other events get the usual dialog
// handling, so Esc cancels. The list pointer does not own the view, which belongs to the window
// once inserted.
class TPickWindow : public TDialog {
 public:
  explicit TPickWindow(const TRect& bounds) : TDialog(bounds, "") { flags = 0; }
  TCheckList* list = nullptr;
  void handleEvent(TEvent& event) override {
    if (event.what == evBroadcast && event.message.command == cmListItemSelected) {
      clearEvent(event);
      endModal(cmOK);
      return;
    }
    TDialog::handleEvent(event);
  }
};

}  // namespace

bool applyCheckKey(std::vector<std::string>& items, int& focused, std::uint16_t keyCode) {
  const auto scan = static_cast<std::uint8_t>(keyCode >> 8);
  const char ch = static_cast<char>(keyCode & 0xFF);
  // A `how` of 0 or 1 is written as the mark itself, while 2 flips the lowest bit, which turns 0
  // into 1 and 1 into 0.
  auto setAll = [&](int how) {
    for (auto& s : items)
      if (markable(s)) s.back() = how == 2 ? static_cast<char>(s.back() ^ 1) : static_cast<char>(how);
  };
  if (keyCode == key::kSpace || keyCode == key::kIns) {
    if (focused >= 0 && focused < static_cast<int>(items.size()) && markable(items[focused])) {
      items[focused].back() = static_cast<char>(items[focused].back() ^ 1);
    }
    // The focus moves on even when the item carries no mark, and stays put on the last item.
    if (focused + 1 < static_cast<int>(items.size())) ++focused;
    return true;
  }
  // Scan code and character must both match, so a plus typed with another key is not taken as a
  // check key.
  if (scan == scan::kGreyPlus && ch == '+') return setAll(1), true;
  if (scan == scan::kGreyMinus && ch == '-') return setAll(0), true;
  if (scan == scan::kGreyStar && ch == '*') return setAll(2), true;
  return false;
}

int runPickList(TView& from, const TRect& anchor, std::vector<std::string>& items, int focused,
                bool checkMarks) {
  TProgram* p = from.program();
  if (!p || !p->desktop() || items.empty()) return -1;
  TDesktop* desk = p->desktop();
  std::size_t longest = 4;
  for (const auto& s : items) longest = std::max(longest, s.size());
  // At most ten rows are shown at once, whatever the number of items.
  const int rows = std::min<int>(static_cast<int>(items.size()), 10);
  const int w = std::max(anchor.width(), static_cast<int>(longest + 1) * kCharWidth + 2 * kFrameWidth + 4);
  const int h = rows * kListRowHeight + kTitleHeight + kFrameWidth;
  // The anchor is in screen pixels, while the window is placed in desktop coordinates.
  TPoint at = desk->makeLocal(TPoint{anchor.a.x, anchor.b.y});
  at.x = std::max(0, std::min(at.x, desk->size.x - w));
  // A list that would pass the lower edge opens above the control instead: on a desktop 400 high,
  // a control from 380 to 396 and a list of height 100 give 496 > 400, so the top becomes 380 -
  // 100 = 280. The top is held at 0 or more.
  if (at.y + h > desk->size.y) at.y = std::max(0, desk->makeLocal(anchor.a).y - h);
  auto window = std::make_unique<TPickWindow>(TRect(at, at + TPoint{w, h}));
  const TRect client = window->clientRect();
  window->list = window->insert(std::make_unique<TCheckList>(client, items, checkMarks));
  window->list->focusItem(focused);
  // execDialog() takes a TWindow pointer by reference. The dialog has to survive the call because
  // its list is asked for the focused item afterwards.
  std::unique_ptr<TWindow> owned = std::move(window);
  const int result = p->execDialog(owned);
  auto* pick = static_cast<TPickWindow*>(owned.get());
  return result == cmOK ? pick->list->focusedItem() : -1;
}

// --- TDropDownList -----------------------------------------------------------

TDropDownList::TDropDownList(const TRect& bounds, std::vector<std::string> items, bool checkMarks)
    : TView(bounds), items_(std::move(items)), checkMarks_(checkMarks) {
  options |= ofSelectable | ofFirstClick;
}

void TDropDownList::setShown(int index) {
  // An index out of range is ignored and the shown item stays.
  if (index >= 0 && index < static_cast<int>(items_.size())) shown_ = index;
  drawView();
}

void TDropDownList::setItems(std::vector<std::string> items) {
  items_ = std::move(items);
  // With no items left the index is 0 as well, so code that reads items_[shown_] has to check for
  // an empty list first.
  if (shown_ >= static_cast<int>(items_.size())) shown_ = 0;
  drawView();
}

bool TDropDownList::checked(int index) const {
  return index >= 0 && index < static_cast<int>(items_.size()) && !items_[index].empty() &&
         items_[index].back() == '\x01';
}

std::vector<bool> TDropDownList::effectiveChecks() const {
  std::vector<bool> out(items_.size());
  bool any = false;
  for (std::size_t i = 0; i < items_.size(); ++i) {
    out[i] = checked(static_cast<int>(i));
    any = any || out[i];
  }
  // Example: three items without a set mark and shown_ = 1 give false, true, false. With no items
  // the result is empty.
  if (!any && shown_ < static_cast<int>(out.size())) out[shown_] = true;
  return out;
}

void TDropDownList::open() {
  const TRect anchor(makeGlobal({0, 0}), makeGlobal(size));
  // items_ is passed by reference, so marks toggled in the list take effect even when -1 comes
  // back and the shown index stays.
  const int chosen = runPickList(*this, anchor, items_, shown_, checkMarks_);
  if (chosen >= 0) shown_ = chosen;
  drawView();
}

void TDropDownList::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kInputBack);
  std::string text = items_.empty() ? std::string() : items_[shown_];
  // Only the drawn copy changes: code 1 becomes the check mark glyph of the screen font and code 0
  // a blank.
  if (!text.empty() && text.back() == '\x01') text.back() = '\xFB';
  if (!text.empty() && text.back() == '\x00') text.back() = ' ';
  // Room is kept for the arrow button: a control 100 pixels wide leaves (100 - 8 - 4) / 8 = 11
  // columns.
  const int columns = std::max(0, (size.x - kCharWidth - 4) / kCharWidth);
  if (static_cast<int>(text.size()) > columns) text.resize(columns);
  const int y = (size.y - kCharHeight) / 2;
  drawText(canvas, 2, y, text, focused() ? ui_colour::kButtonHot : ui_colour::kInputText);
  fillRect(canvas, TRect(size.x - kCharWidth - 2, 0, size.x, size.y), ui_colour::kButtonBack);
  drawText(canvas, size.x - kCharWidth - 1, y, "\x19", ui_colour::kButtonText);
}

void TDropDownList::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    // The event is cleared first because open() does not return until the modal list has closed.
    clearEvent(event);
    open();
  } else if (event.what == evKeyDown && focused()) {
    const std::uint16_t code = event.keyDown.keyCode;
    if (code == key::kDown || code == key::kSpace || code == key::kAltDown) {
      clearEvent(event);
      open();
    }
  }
}

// --- THistory ----------------------------------------------------------------

THistory::THistory(const TRect& bounds, TInputLine* link, int historyId)
    : TView(bounds), link_(link), id_(historyId) {
  // Post-processing lets this view see the Down key after the focused input line has passed it up.
  options |= ofPostProcess;
  eventMask = evMouseDown | evKeyDown;
}

void THistory::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kButtonBack);
  drawText(canvas, (size.x - kCharWidth) / 2, (size.y - kCharHeight) / 2, "\x19", ui_colour::kButtonText);
}

void THistory::open() {
  auto* p = program();
  if (!p || !link_) return;
  // This is a copy, so the chosen index refers to the same entries however long the list stays
  // open.
  std::vector<std::string> entries = p->history(id_);
  if (entries.empty()) return;
  const TRect anchor(link_->makeGlobal({0, 0}), link_->makeGlobal(link_->size));
  const int chosen = runPickList(*this, anchor, entries, 0, false);
  if (chosen >= 0) {
    link_->setText(entries[chosen]);
    link_->select();
  }
}

void THistory::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    clearEvent(event);
    open();
  } else if (event.what == evKeyDown && link_ && link_->focused() && event.keyDown.keyCode == key::kDown) {
    clearEvent(event);
    open();
  }
}

// Uses the validity check as the moment to remember the text, and returns true in every case, so
// it does not hold a dialog open. Cancelling, a cmValid query and an empty text store nothing.
bool THistory::valid(int command) {
  if (command != cmCancel && command != cmValid && link_ && !link_->text().empty()) {
    if (auto* p = program()) {
      auto& list = p->history(id_);
      // Erasing before inserting keeps one entry per text and moves it to the front: A, B, C with
      // the text B becomes B, A, C. The oldest entries beyond kMaxEntries drop off.
      list.erase(std::remove(list.begin(), list.end(), link_->text()), list.end());
      list.insert(list.begin(), link_->text());
      if (static_cast<int>(list.size()) > kMaxEntries) list.resize(kMaxEntries);
    }
  }
  return true;
}

}  // namespace velmo
