#pragma once
// Check boxes and radio buttons: a column of items with `~` hot letters.
// Check boxes hold a bit per item; radio buttons the index of the one
// chosen. Up and Down move between items, Space (or a hot letter, or a
// click) presses one.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

class TCluster : public TView {
 public:
  TCluster(const TRect& bounds, std::vector<std::string> items);

  std::uint32_t value() const { return value_; }
  void setValue(std::uint32_t value);
  int focusedItem() const { return sel_; }
  int itemCount() const { return static_cast<int>(items_.size()); }

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 protected:
  virtual bool marked(int item) const = 0;
  virtual void press(int item) = 0;
  virtual void movedTo(int) {}
  // After setValue: where the highlight goes (radio buttons follow their
  // choice, so the arrow keys move on from it).
  virtual void valueChanged() {}
  void focusItem(int item);
  virtual const char* marker() const = 0;  // e.g. "[X]"
  int rowHeight() const;
  std::uint32_t value_ = 0;

 private:
  void moveTo(int item);
  std::vector<std::string> items_;
  int sel_ = 0;
};

class TCheckBoxes : public TCluster {
 public:
  using TCluster::TCluster;
  bool checked(int item) const { return (value_ >> item) & 1u; }

 protected:
  bool marked(int item) const override { return checked(item); }
  void press(int item) override;
  const char* marker() const override { return " [ ] "; }
};

class TRadioButtons : public TCluster {
 public:
  using TCluster::TCluster;
  int chosen() const { return static_cast<int>(value_); }

 protected:
  bool marked(int item) const override { return static_cast<std::uint32_t>(item) == value_; }
  void press(int item) override;
  void movedTo(int item) override { press(item); }
  void valueChanged() override;
  const char* marker() const override { return " ( ) "; }
};

}  // namespace velmo
