#include "app/idle_indicator_view.h"

#include "ui/toolkit/draw_utils.h"

namespace velmo {

TRect TIdleIndicatorView::boundsFor(int screenWidth) {
  return TRect(screenWidth - IdleIndicator::kWidth, 0, screenWidth, IdleIndicator::kHeight);
}

TIdleIndicatorView::TIdleIndicatorView(int screenWidth) : TView(boundsFor(screenWidth)) {
  eventMask = 0;
}

bool TIdleIndicatorView::show(const std::string& text) {
  if (!indicator_.changed(text)) return false;
  drawView();
  return true;
}

void TIdleIndicatorView::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kMenuBack);
  drawMarkup(canvas, 0, IdleIndicator::kTextTop, indicator_.shown(), ui_colour::kMenuText,
             ui_colour::kMenuHot);
}

}  // namespace velmo
