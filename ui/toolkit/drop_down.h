#pragma once
// Pick lists that open below a control: the drop-down list, which shows
// one of its items and may carry check marks, and the history of an input
// line.
//
// Check marks: an item whose last character is code 1 is checked, code 0
// unchecked. In the open list Space or Ins toggles the focused item and
// moves on, grey + checks all, grey - clears all, grey * inverts all;
// Enter or a click makes the focused item the shown one.

#include <string>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

class TInputLine;

class TDropDownList : public TView {
 public:
  TDropDownList(const TRect& bounds, std::vector<std::string> items, bool checkMarks = false);

  const std::vector<std::string>& items() const { return items_; }
  int shown() const { return shown_; }
  void setShown(int index);
  // New items (their check marks with them); the shown index stays when it can.
  void setItems(std::vector<std::string> items);
  bool checkMarks() const { return checkMarks_; }
  bool checked(int index) const;
  // The checked items, where no item carrying a mark means that the shown
  // item is the only checked one.
  std::vector<bool> effectiveChecks() const;
  // Opens the list (modally) below the control.
  void open();

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  std::vector<std::string> items_;
  int shown_ = 0;
  bool checkMarks_;
};

// Applies a check-list key to the items; true when the key was one of them.
// `focused` moves on after a toggle.
bool applyCheckKey(std::vector<std::string>& items, int& focused, std::uint16_t keyCode);

class THistory : public TView {
 public:
  // Keeps the texts confirmed in `link` under `historyId` (most recent first).
  THistory(const TRect& bounds, TInputLine* link, int historyId);
  static constexpr int kMaxEntries = 20;

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  bool valid(int command) override;
  void open();

 private:
  TInputLine* link_;
  int id_;
};

// Opens a list of `items` below `anchor` (screen pixels); returns the chosen
// index or -1. With check marks the items may be changed by the check keys.
int runPickList(TView& from, const TRect& anchor, std::vector<std::string>& items, int focused,
                bool checkMarks);

}  // namespace velmo
