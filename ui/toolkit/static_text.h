#pragma once
// Static text and labels. A static text breaks its lines at code 13 and at
// its width, centres lines that begin with code 3, and highlights `~`
// stretches. A label names another control: its hot letter (with Alt, or
// a click on it) moves the focus to that control, and it lights up while
// the control has the focus.

#include <string>

#include "ui/toolkit/view.h"

namespace velmo {

class TStaticText : public TView {
 public:
  TStaticText(const TRect& bounds, std::string text);
  const std::string& text() const { return text_; }
  void setText(std::string text);
  void draw(Canvas& canvas) override;

 private:
  std::string text_;
};

class TLabel : public TView {
 public:
  TLabel(const TRect& bounds, std::string text, TView* link);
  TView* link() const { return link_; }
  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  std::string text_;
  TView* link_;
};

}  // namespace velmo
