/*
 * Shows an integer value as a thumb between two arrows and lets mouse clicks step it. Clicks,
 * setValue and setRange all end in setParams, which clamps and stores the state, repaints and then
 * notifies the owner. The bar's thickness is the side of both arrows and of the thumb, and drawing
 * and hit testing both rely on that layout.
 */
#include "ui/toolkit/scroll_bar.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/group.h"

namespace velmo {

TScrollBar::TScrollBar(const TRect& bounds) : TView(bounds) {
  eventMask = evMouseDown;
}

void TScrollBar::setParams(int value, int min, int max, int pageStep, int arrowStep) {
  // A max below min is raised to min, because std::clamp needs an ordered range.
  max = std::max(max, min);
  const int v = std::clamp(value, min, max);
  const bool changed = v != value_;
  min_ = min;
  max_ = max;
  pageStep_ = std::max(pageStep, 1);
  arrowStep_ = std::max(arrowStep, 1);
  value_ = v;
  drawView();
  // Sent last, so a handler that reads the bar sees the new state; a new range that leaves the
  // value alone only repaints.
  if (changed && owner) message(owner, evBroadcast, cmScrollBarChanged, this);
}

void TScrollBar::setValue(int value) { setParams(value, min_, max_, pageStep_, arrowStep_); }
void TScrollBar::setRange(int min, int max) { setParams(value_, min, max, pageStep_, arrowStep_); }

TRect TScrollBar::thumbRect() const {
  const int along = vertical() ? size.y : size.x;
  const int across = vertical() ? size.x : size.y;
  // The track leaves out both arrows and the thumb itself: a vertical bar 10 wide and 100 high has
  // 70 left, so value 25 in 0 to 50 puts the thumb at 10 + 35 = 45.
  const int track = std::max(0, along - 2 * across - across);
  const int range = max_ - min_;
  const int pos = across + (range > 0 ? track * (value_ - min_) / range : 0);
  return vertical() ? TRect(0, pos, size.x, pos + across) : TRect(pos, 0, pos + across, size.y);
}

void TScrollBar::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kSelectionBack);
  const int across = vertical() ? size.x : size.y;
  const TRect first = TRect(0, 0, across, across);
  const TRect last = vertical() ? TRect(0, size.y - across, size.x, size.y)
                                : TRect(size.x - across, 0, size.x, size.y);
  for (const TRect& r : {first, last, thumbRect()}) {
    fillRect(canvas, r, ui_colour::kMenuBack);
    bevelRect(canvas, r, true);
  }
  const int textOffset = (across - kCharWidth) / 2;
  drawText(canvas, first.a.x + textOffset, first.a.y + textOffset, vertical() ? "\x1E" : "\x11", 0);
  drawText(canvas, last.a.x + textOffset, last.a.y + textOffset, vertical() ? "\x1F" : "\x10", 0);
}

void TScrollBar::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what != evMouseDown) return;
  const TPoint p = makeLocal(event.mouse.where);
  const int along = vertical() ? p.y : p.x;
  const int length = vertical() ? size.y : size.x;
  const int across = vertical() ? size.x : size.y;
  const TRect thumb = thumbRect();
  const int thumbStart = vertical() ? thumb.a.y : thumb.a.x;
  // A press on the thumb matches no branch and is just used up; a step past either end is clamped
  // by setParams.
  if (along < across)
    setValue(value_ - arrowStep_);
  else if (along >= length - across)
    setValue(value_ + arrowStep_);
  else if (along < thumbStart)
    setValue(value_ - pageStep_);
  else if (along >= thumbStart + across)
    setValue(value_ + pageStep_);
  clearEvent(event);
}

}  // namespace velmo
