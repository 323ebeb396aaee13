/*
 * Base behaviour of the views: place, state, focus, events and repainting. Views form a tree
 * through owner, each origin being relative to its owner, and program() looks for the program at
 * the root. drawView paints nothing itself but marks the nearest buffered group and the screen
 * dirty, whereas paint draws into such a group's buffer at once. A handler uses up an event with
 * clearEvent, which is also how message learns who answered.
 */
#include "ui/toolkit/view.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/program.h"

namespace velmo {

TView::TView(const TRect& bounds) : origin(bounds.a), size(bounds.size()) {}

TView::~TView() = default;

// Takes the bounds unchecked and doesn't repaint the place left behind; locate does both before
// calling it.
void TView::changeBounds(const TRect& bounds) {
  origin = bounds.a;
  size = bounds.size();
  drawView();
}

void TView::locate(TRect bounds) {
  TPoint min, max;
  sizeLimits(min, max);
  // The inner max keeps the upper limit from falling below the lower one, which std::clamp
  // requires: a minimum of 20 in an owner 10 wide gives 20.
  bounds.b.x = bounds.a.x + std::clamp(bounds.width(), min.x, std::max(min.x, max.x));
  bounds.b.y = bounds.a.y + std::clamp(bounds.height(), min.y, std::max(min.y, max.y));
  if (bounds != getBounds()) {
    // The place it leaves must be painted again too.
    if (owner) owner->drawView();
    changeBounds(bounds);
  }
}

void TView::sizeLimits(TPoint& min, TPoint& max) const {
  min = {0, 0};
  max = owner ? owner->size : TPoint{32767, 32767};
}

// Adds up the origins to the root: a view at (2,3) in a root-level window at (10,5) maps its (0,0)
// to (12,8), if the root lies at (0,0).
TPoint TView::makeGlobal(TPoint local) const {
  TPoint p = local + origin;
  for (const TView* o = owner; o; o = o->owner) p = p + o->origin;
  return p;
}

TPoint TView::makeLocal(TPoint global) const {
  return global - makeGlobal(TPoint{});
}

bool TView::containsMouse(const TEvent& event) const {
  return getExtent().contains(makeLocal(event.mouse.where));
}

void TView::setState(std::uint16_t flag, bool enable) {
  const std::uint16_t before = state;
  if (enable)
    state |= flag;
  else
    state &= static_cast<std::uint16_t>(~flag);
  // A call that changes nothing stops here, without a repaint or a change of the current view.
  if (state == before) return;
  if ((flag & sfVisible) && owner) {
    owner->drawView();
    // Hiding the current view passes that role on, and showing a selectable one fills it when it
    // is vacant.
    if (!enable && owner->current() == this) owner->selectNext(false);
    if (enable && owner->current() == nullptr && (options & ofSelectable)) owner->setCurrent(this);
  }
  drawView();
}

// Each view on the way up has to be its owner's current one; a single break in the chain means no
// focus.
bool TView::focused() const {
  for (const TView* v = this; v; v = v->owner) {
    if (!v->owner) return true;  // the program always has the focus
    if (v->owner->current() != v) return false;
  }
  return true;
}

void TView::show() { setState(sfVisible, true); }
void TView::hide() { setState(sfVisible, false); }

void TView::select() {
  if (!(options & ofSelectable) || !owner) return;
  if (options & ofTopSelect) owner->makeFirst(this);
  owner->setCurrent(this);
}

int TView::getHelpCtx() const {
  if (state & sfDragging) return hcDragging;
  return helpCtx;
}

bool TView::valid(int) { return true; }

void TView::handleEvent(TEvent& event) {
  if (event.what == evMouseDown && (options & ofSelectable) && !getState(sfSelected | sfDisabled) &&
      owner && owner->current() != this) {
    select();
    // The click that selects a view is used up by that, unless ofFirstClick lets it act as well.
    if (!(options & ofFirstClick)) clearEvent(event);
  }
}

void TView::clearEvent(TEvent& event) {
  event.what = evNothing;
  // Leaves the handler's address for message() to return.
  event.message.infoPtr = this;
}

void TView::getEvent(TEvent& event) {
  if (owner) {
    owner->getEvent(event);
  } else {
    event = TEvent{};
  }
}

void TView::putEvent(const TEvent& event) {
  if (auto* p = program()) p->putEvent(event);
}

// Waits for an event in mask and returns true, or false once the button is released. The check for
// ended input keeps the loop from running on without events.
bool TView::mouseEvent(TEvent& event, std::uint16_t mask) {
  auto* p = program();
  do {
    getEvent(event);
    if (p && p->inputEnded() && event.what == evNothing) return false;
  } while (!(event.what & (mask | evMouseUp)));
  return event.what != evMouseUp;
}

void TView::endModal(int command) {
  auto* p = program();
  if (!p) return;
  TView* top = p->modalView();
  // Hands the command to the modal view. Leaving out this view itself stops the call from
  // recursing without end.
  if (top && top != this) top->endModal(command);
}

int TView::execute() { return cmCancel; }

void TView::draw(Canvas&) {}

void TView::drawView() {
  for (TView* v = this; v; v = v->owner) {
    // The search starts at the view itself and stops at the first buffered group.
    if (auto* g = dynamic_cast<TGroup*>(v); g && (g->options & ofBuffered)) {
      g->markBufferDirty();
      break;
    }
  }
  if (auto* p = program()) p->markScreenDirty();
}

void TView::paint(const std::function<void(Canvas&)>& painter) {
  TPoint offset{};
  for (TView* v = this; v->owner; v = v->owner) {
    // The group's own origin isn't added, because buffer coordinates start at the group's corner.
    offset = offset + v->origin;
    auto* g = v->owner;
    if (g->options & ofBuffered) {
      // The buffer is brought up to date first, so pending repaints don't later cover what the
      // painter draws.
      g->updateBuffer();
      Canvas* canvas = g->buffer();
      if (!canvas) return;
      canvas->resetState();
      // The viewport's ends are inclusive: a view 10 by 4 at (2,3) covers 2,3 to 11,6.
      canvas->setViewport(offset.x, offset.y, offset.x + size.x - 1, offset.y + size.y - 1);
      painter(*canvas);
      if (auto* p = program()) p->markScreenDirty();
      return;
    }
  }
  drawView();  // not inside a window: the next update paints it
}

TProgram* TView::program() const {
  const TView* v = this;
  while (v->owner) v = v->owner;
  // Null while the view isn't in a program's tree, so callers test the result.
  return dynamic_cast<TProgram*>(const_cast<TView*>(v));
}

Language TView::language() const {
  auto* p = program();
  return p ? p->language() : Language::English;
}

bool TView::commandEnabled(int command) const {
  auto* p = program();
  // Without a program a command counts as enabled.
  return !p || p->commands().has(command);
}

void TView::enableCommand(int command) {
  if (auto* p = program()) p->enableCommand(command);
}

void TView::disableCommand(int command) {
  if (auto* p = program()) p->disableCommand(command);
}

void* message(TView* receiver, std::uint16_t what, int command, void* infoPtr, long infoLong) {
  if (!receiver) return nullptr;
  TEvent event;
  event.what = what;
  event.message.command = command;
  event.message.infoPtr = infoPtr;
  event.message.infoLong = infoLong;
  receiver->handleEvent(event);
  // Returns what the handler left in infoPtr, which after clearEvent is the handling view; null
  // means nobody took the event.
  return event.what == evNothing ? event.message.infoPtr : nullptr;
}

}  // namespace velmo
