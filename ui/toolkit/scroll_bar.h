#pragma once
// A scroll bar: a value between min and max, arrows that step by one and a
// track that steps by a page. Every change is broadcast to the owner as
// cmScrollBarChanged with the bar as its info.

#include "ui/toolkit/view.h"

namespace velmo {

class TScrollBar : public TView {
 public:
  explicit TScrollBar(const TRect& bounds);

  int value() const { return value_; }
  void setValue(int value);
  void setRange(int min, int max);
  void setParams(int value, int min, int max, int pageStep, int arrowStep);
  int minimum() const { return min_; }
  int maximum() const { return max_; }
  bool vertical() const { return size.y > size.x; }

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  TRect thumbRect() const;
  int value_ = 0;
  int min_ = 0;
  int max_ = 0;
  int pageStep_ = 1;
  int arrowStep_ = 1;
};

}  // namespace velmo
