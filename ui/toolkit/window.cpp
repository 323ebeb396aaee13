/*
 * Turns mouse, key and command events into moves, size changes and closing of a window, and paints
 * the frame around its client area. Clicks on the frame are taken before the subviews see them;
 * other events go through the group first, and the window acts on what is left. The flags bits
 * gate both the drawing of the close and zoom boxes and the reaction to them. Painting and
 * hit-testing use the same pixel offsets, so the two must change together. Drags get their new
 * bounds from dragRect() and apply them through locate().
 */
#include "ui/toolkit/window.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/platform/text_fit.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/text_markup.h"
#include "ui/toolkit/window_layout.h"

namespace velmo {

namespace {
constexpr int kCornerSize = 12; // the resize corner
constexpr int kKeyStep = 8;     // pixels per arrow key while moving
}  // namespace

TWindow::TWindow(const TRect& bounds, std::string title, int number)
    : TGroup(bounds), title_(std::move(title)), number_(number), zoomRect_(bounds) {
  // ofBuffered asks for the off-screen canvas that setState() patches when just the title bar
  // changes.
  options |= ofSelectable | ofTopSelect | ofBuffered;
  state |= sfVisible;
}

void TWindow::setTitle(std::string title) {
  title_ = std::move(title);
  drawView();
}

void TWindow::setNumber(int n) {
  number_ = n;
  drawView();
}

// The bit also gates the click on the box and the cmClose command in handleEvent(), so clearing it
// blocks both; a direct call of close() still works.
void TWindow::setCloseBox(bool on) {
  if (on)
    flags |= wfClose;
  else
    flags &= static_cast<std::uint8_t>(~wfClose);
  drawView();
}

TRect TWindow::clientRect() const {
  return TRect(kFrameWidth, kTitleHeight, size.x - kFrameWidth, size.y - kFrameWidth);
}

// Both bars stop kScrollBarWidth short of the bottom-right corner so that they do not overlap
// there. In a 200 by 100 window the client area is (4,16)-(196,96), the vertical bar
// (184,16)-(196,84) and the horizontal one (4,84)-(184,96).
TScrollBar* TWindow::standardScrollBar(bool vertical) {
  const TRect c = clientRect();
  const TRect r = vertical ? TRect(c.b.x - kScrollBarWidth, c.a.y, c.b.x, c.b.y - kScrollBarWidth)
                           : TRect(c.a.x, c.b.y - kScrollBarWidth, c.b.x - kScrollBarWidth, c.b.y);
  return insert(std::make_unique<TScrollBar>(r));
}

void TWindow::sizeLimits(TPoint& min, TPoint& max) const {
  TView::sizeLimits(min, max);
  // Replaces just the minimum; the maximum stays as the base class set it.
  min = {8 * kCharWidth + 2 * kFrameWidth, kTitleHeight + 3 * kCharHeight};
}

void TWindow::setState(std::uint16_t flag, bool enable) {
  const std::uint16_t before = state;
  // True when flag holds at least one of these three bits and no other bit; a mixed call goes
  // whole to TGroup::setState().
  if ((flag & (sfSelected | sfModal | sfDragging)) && !(flag & ~(sfSelected | sfModal | sfDragging))) {
    // Only the title bar shows these: repaint it alone, so that what was
    // drawn into the window (a graph during a run) stays as it is.
    if (enable)
      state |= flag;
    else
      state &= static_cast<std::uint16_t>(~flag);
    if (state != before) {
      // A clean buffer can be patched in place. With a dirty buffer, or none, the window is marked
      // for a normal repaint instead.
      if (buffer() && !bufferDirty()) {
        Canvas& canvas = *buffer();
        canvas.resetState();
        drawTitleBar(canvas);
        if (auto* p = program()) p->markScreenDirty();
      } else {
        drawView();
      }
    }
    return;
  }
  TGroup::setState(flag, enable);
}

std::uint8_t TWindow::backColour() const {
  switch (palette) {
    case WindowPalette::Blue: return ui_colour::kEditorBack;
    case WindowPalette::Grey: return ui_colour::kDialogBack;
    case WindowPalette::Cyan: return ui_colour::kListBack;
  }
  return ui_colour::kDialogBack;
}

void TWindow::drawBackground(Canvas& canvas) {
  const TRect all = getExtent();
  fillRect(canvas, all, ui_colour::kMenuBack);
  bevelRect(canvas, all, true);
  fillRect(canvas, clientRect(), backColour());
  drawTitleBar(canvas);
}

// setState() also calls this over an older title, so the strip has to be filled first. The boxes
// and the number move left and right inwards, and the title is centred in what remains.
void TWindow::drawTitleBar(Canvas& canvas) {
  const bool active = getState(sfSelected) || getState(sfModal);
  const TRect titleBar(2, 2, size.x - 2, kTitleHeight - 2);
  fillRect(canvas, titleBar, active ? ui_colour::kTitleActiveBack : ui_colour::kTitleInactiveBack);
  const std::uint8_t textColour = active ? ui_colour::kTitleActiveText : ui_colour::kTitleInactiveText;
  int left = 4;
  int right = size.x - 4;
  if (flags & wfClose) {
    drawText(canvas, left, 4, "[\xFE]", textColour);
    left += 3 * kCharWidth + 4;
  }
  if (flags & wfZoom) {
    right -= 3 * kCharWidth;
    drawText(canvas, right, 4, zoomed_ ? "[\x12]" : "[\x18]", textColour);
    right -= 4;
  }
  // One character is reserved here, so numbers from 10 up are not shown, and neither is 0.
  if (number_ > 0 && number_ < 10) {
    right -= kCharWidth;
    const char digit[2] = {static_cast<char>('0' + number_), 0};
    drawText(canvas, right, 4, digit, textColour);
    right -= 4;
  }
  // Tildes are markup, so the length is measured without them. A title that has to be shortened
  // loses its tildes, and with them its highlight.
  const int room = std::max(0, (right - left) / kCharWidth - 2);
  std::string shown = title_;
  if (static_cast<int>(stripTildes(shown).size()) > room) shown = FitPath(stripTildes(shown), room);
  if (!shown.empty()) {
    const int width = markupWidth(shown);
    drawMarkup(canvas, left + std::max(0, (right - left - width) / 2), 4, shown, textColour,
               ui_colour::kButtonHot);
  }
}

// The title row is tested before the corner. Where a box is switched off its pixels count as
// title, and the zoom zone runs on to the right edge of the window.
TWindow::Part TWindow::partAt(TPoint p) const {
  if (!getExtent().contains(p)) return Part::None;
  if (p.y < kTitleHeight) {
    if ((flags & wfClose) && p.x >= 4 && p.x < 4 + 3 * kCharWidth) return Part::CloseBox;
    if ((flags & wfZoom) && p.x >= size.x - 4 - 3 * kCharWidth) return Part::ZoomBox;
    return Part::Title;
  }
  if (p.x >= size.x - kCornerSize && p.y >= size.y - kCornerSize) return Part::Corner;
  return Part::Inside;
}

TRect TWindow::dragLimits() const {
  return owner ? owner->getExtent() : getBounds();
}

void TWindow::mouseDrag(TEvent& event, bool resize) {
  const TRect start = getBounds();
  // Each step is measured from the press point and the starting bounds, not from the previous
  // step. A pointer dragged 50 pixels past a limit must therefore come back those 50 before the
  // window follows.
  const TPoint from = event.mouse.where;
  TPoint min, max;
  sizeLimits(min, max);
  setState(sfDragging, true);
  while (mouseEvent(event, evMouseMove)) {
    locate(dragRect(start, event.mouse.where - from, resize ? DragMode::Resize : DragMode::Move,
                    dragLimits(), min, max));
  }
  // The loop ends on the release without using its position, so it is applied here. If input ended
  // instead, there is no release position to apply.
  if (event.what == evMouseUp)
    locate(dragRect(start, event.mouse.where - from, resize ? DragMode::Resize : DragMode::Move,
                    dragLimits(), min, max));
  setState(sfDragging, false);
}

void TWindow::keyboardDrag() {
  const TRect saved = getBounds();
  TPoint min, max;
  sizeLimits(min, max);
  setState(sfDragging, true);
  auto* p = program();
  while (true) {
    TEvent e;
    getEvent(e);
    // Once input has ended no Enter or Esc can arrive, and without this check the loop would not
    // stop.
    if (p && p->inputEnded() && e.what == evNothing) break;
    if (e.what != evKeyDown) continue;
    const bool shifted = (e.keyDown.shiftState & shift::kShift) != 0;
    TPoint delta{};
    switch (e.keyDown.keyCode) {
      case key::kLeft: delta = {-kKeyStep, 0}; break;
      case key::kRight: delta = {kKeyStep, 0}; break;
      case key::kUp: delta = {0, -kKeyStep}; break;
      case key::kDown: delta = {0, kKeyStep}; break;
      default: break;
    }
    if (e.keyDown.keyCode == key::kEnter) break;
    if (e.keyDown.keyCode == key::kEsc) {
      locate(saved);
      break;
    }
    if (delta == TPoint{}) continue;
    // Shift+arrow on a window without wfGrow falls back to moving, if wfMove allows that.
    const bool resize = shifted && (flags & wfGrow);
    if (!resize && !(flags & wfMove)) continue;
    // Steps add up from the current bounds, unlike in mouseDrag(); saved is kept for Esc alone.
    locate(dragRect(getBounds(), delta, resize ? DragMode::Resize : DragMode::Move, dragLimits(),
                    min, max));
  }
  setState(sfDragging, false);
}

// Dragging a zoomed window leaves zoomed_ and zoomRect_ alone, so the next call still brings back
// the bounds it had before zooming.
void TWindow::zoom() {
  if (!owner) return;
  if (!zoomed_) {
    zoomRect_ = getBounds();
    zoomed_ = true;
    locate(owner->getExtent());
  } else {
    zoomed_ = false;
    locate(zoomRect_);
  }
  // The symbol in the zoom box depends on zoomed_, so the frame needs painting even if the bounds
  // came out unchanged.
  drawView();
}

void TWindow::close() {
  if (!valid(cmClose)) return;
  // A modal window just ends its modal state here; it is not removed from its owner.
  if (getState(sfModal)) {
    endModal(cmCancel);
    return;
  }
  // The window leaves its owner and is handed to the program for disposal, so do not use its
  // members after this.
  if (auto* p = program(); p && owner) p->dispose(owner->remove(this));
}

void TWindow::handleEvent(TEvent& event) {
  if (event.what == evMouseDown) {
    // A click on the frame belongs to the window itself, not to a subview.
    const Part part = partAt(makeLocal(event.mouse.where));
    if (part != Part::Inside && part != Part::None) {
      // A frame click acts at once even when it also selects the window; ofFirstClick is not
      // consulted here.
      if (!getState(sfSelected) && !getState(sfModal)) select();
      switch (part) {
        case Part::Title:
          if (event.mouse.doubleClick && (flags & wfZoom))
            zoom();
          else if (flags & wfMove)
            mouseDrag(event, false);
          break;
        case Part::Corner:
          if (flags & wfGrow) mouseDrag(event, true);
          break;
        case Part::CloseBox:
          // The close request goes through the event queue and names this window, so that the
          // infoPtr test below can tell it from a request for another one.
          if (flags & wfClose) putEvent(TEvent::command(cmClose, this));
          break;
        case Part::ZoomBox:
          if (flags & wfZoom) zoom();
          break;
        default: break;
      }
      clearEvent(event);
      return;
    }
  }
  // A subview that uses the event clears it, which is why event.what is tested afresh below.
  TGroup::handleEvent(event);
  if (event.what == evCommand) {
    switch (event.message.command) {
      case cmClose:
        if ((flags & wfClose) && (!event.message.infoPtr || event.message.infoPtr == this)) {
          // Cleared before close(), because the window may be given up for disposal there.
          clearEvent(event);
          close();
        }
        break;
      case cmZoom:
        if ((flags & wfZoom) && (!event.message.infoPtr || event.message.infoPtr == this)) {
          clearEvent(event);
          zoom();
        }
        break;
      case cmResize:
        if (flags & (wfMove | wfGrow)) {
          clearEvent(event);
          keyboardDrag();
        }
        break;
      default: break;
    }
  } else if (event.what == evBroadcast) {
    // A window numbered wnNoNumber answers neither of the two broadcasts.
    if (event.message.command == cmSelectWindowNum && number_ != wnNoNumber &&
        event.message.infoLong == number_ && (options & ofSelectable)) {
      select();
      clearEvent(event);
    } else if (event.message.command == cmFindWindow && number_ != wnNoNumber &&
               event.message.infoLong == number_) {
      // Clearing the event is the whole answer: message() returns the infoPtr that this sets.
      clearEvent(event);
    }
  } else if (event.what == evKeyDown && event.keyDown.keyCode == key::kTab) {
    selectNext(false);
    clearEvent(event);
  } else if (event.what == evKeyDown && event.keyDown.keyCode == key::kShiftTab) {
    selectNext(true);
    clearEvent(event);
  }
}

TView* TWindow::viewToPrint() { return subviews().empty() ? nullptr : subviews().back().get(); }

}  // namespace velmo
