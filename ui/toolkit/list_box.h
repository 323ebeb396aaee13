#pragma once
// A list of text items with a focused item, scrolled by keys, the mouse or
// an attached scroll bar. Enter or a double click chooses the focused item:
// the owner gets the broadcast cmListItemSelected with the list as info.

#include <string>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

class TScrollBar;

inline constexpr int kListRowHeight = 10;

class TListBox : public TView {
 public:
  TListBox(const TRect& bounds, TScrollBar* scrollBar = nullptr);

  void setItems(std::vector<std::string> items);
  const std::vector<std::string>& items() const { return items_; }
  std::vector<std::string>& mutableItems() { return items_; }
  int focusedItem() const { return focused_; }
  void focusItem(int index);
  int topItem() const { return top_; }
  int visibleRows() const;

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 protected:
  // The text an item shows (the check-mark code 1 becomes a tick).
  virtual std::string shownText(int index) const;

 private:
  void chooseFocused();
  std::vector<std::string> items_;
  int focused_ = 0;
  int top_ = 0;
  TScrollBar* scrollBar_;
};

}  // namespace velmo
