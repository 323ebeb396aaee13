#include "app/idle_indicator_view.h"

#include "ui/platform/canvas.h"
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
  // The indicator lies on the right end of the menu bar: its raised edge
  // (light on top, dark at the bottom and the right) goes on under it.
  const TRect r = getExtent();
  fillRect(canvas, r, ui_colour::kMenuBack);
  canvas.setWriteMode(WriteMode::Copy);
  canvas.setLineStyle(LineStyle::Solid);
  canvas.setColour(ui_colour::kBevelLight);
  canvas.line(r.a.x, r.a.y, r.b.x - 1, r.a.y);
  canvas.setColour(ui_colour::kBevelDark);
  canvas.line(r.a.x, r.b.y - 1, r.b.x - 1, r.b.y - 1);
  canvas.line(r.b.x - 1, r.a.y, r.b.x - 1, r.b.y - 1);
  drawMarkup(canvas, 0, IdleIndicator::kTextTop, indicator_.shown(), ui_colour::kMenuText,
             ui_colour::kMenuHot);
}

}  // namespace velmo
