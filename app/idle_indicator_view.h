#pragma once
// The view that shows the idle indicator's text at the right end of the
// menu bar.

#include <string>

#include "app/idle_indicator.h"
#include "ui/toolkit/view.h"

namespace velmo {

class TIdleIndicatorView : public TView {
 public:
  // Its place for a screen of the given width.
  static TRect boundsFor(int screenWidth);
  explicit TIdleIndicatorView(int screenWidth);

  // Shows the text when it differs from the one shown; true when it did.
  bool show(const std::string& text);
  const std::string& text() const { return indicator_.shown(); }
  // The next show() draws whatever the text.
  void invalidate() { indicator_.invalidate(); }

  void draw(Canvas& canvas) override;

 private:
  IdleIndicator indicator_;
};

}  // namespace velmo
