#pragma once
// Text shown as it is written, broken at blanks to the view's width: unlike
// a static text it has no highlighted stretches, so a `~` (written doubled)
// appears as the character itself.

#include <string>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

class TPlainTextView : public TView {
 public:
  TPlainTextView(const TRect& bounds, std::string text);
  // The lines as drawn.
  std::vector<std::string> lines() const;
  void draw(Canvas& canvas) override;

 private:
  std::string text_;
};

}  // namespace velmo
