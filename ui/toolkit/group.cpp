/*
 * Owns a set of subviews, routes events to them, draws them and runs one of them modally. The
 * order of the vector is the drawing order and, read backwards, the order in which the mouse finds
 * its target. An event goes through handleEvent, which sets phase_, and then dispatch, which
 * filters by phase, disabled state and event mask. execute takes events until a command lands in
 * endState_, and execView wraps such a run with saving and restoring the focus and the commands.
 * Buffered groups are painted into a canvas of their own, again only when bufferDirty_ is set.
 */
#include "ui/toolkit/group.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/program.h"

namespace velmo {

TGroup::TGroup(const TRect& bounds) : TView(bounds) {
  // dispatch tests a view's mask before calling it, so a narrower mask here would keep events from
  // the subviews as well.
  eventMask = 0xFFFF;
}

TGroup::~TGroup() {
  // Cleared first, so that it never points at a deleted view while the others are going.
  current_ = nullptr;
  // Subviews go front first, as they were put on top of what lies below.
  while (!subviews_.empty()) subviews_.pop_back();
}

// Takes over a view, which must not be null, and puts it on top. Centring uses the group's present
// size: a view 100 wide in a group 320 wide gets x = 110.
void TGroup::insertView(std::unique_ptr<TView> view) {
  TView* raw = view.get();
  raw->owner = this;
  subviews_.push_back(std::move(view));
  if (raw->options & ofCentreX) raw->origin.x = (size.x - raw->size.x) / 2;
  if (raw->options & ofCentreY) raw->origin.y = (size.y - raw->size.y) / 2;
  // The first selectable view takes the focus; later ones take it only with ofTopSelect.
  if ((raw->options & ofSelectable) && raw->visible()) {
    if ((raw->options & ofTopSelect) || current_ == nullptr) setCurrent(raw);
  }
  drawView();
}

// Returns null and changes nothing when the view is not in this group; otherwise the caller owns
// the result.
std::unique_ptr<TView> TGroup::remove(TView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& p) { return p.get() == view; });
  if (it == subviews_.end()) return nullptr;
  std::unique_ptr<TView> taken = std::move(*it);
  subviews_.erase(it);
  if (current_ == view) {
    // With current_ already null, setCurrent below finds no old view and sends the removed one no
    // cmReleasedFocus.
    current_ = nullptr;
    view->setState(sfSelected, false);
    // The frontmost selectable view takes over.
    if (TView* next = firstThat([](TView* v) { return (v->options & ofSelectable) && v->visible(); }))
      setCurrent(next);
  }
  taken->owner = nullptr;
  drawView();
  if (auto* p = program()) p->forgetView(view);
  return taken;
}

void TGroup::destroy(TView* view) {
  std::unique_ptr<TView> taken = remove(view);
  // The view may be the one whose handler called us; it lives on until the
  // program's own loop takes its next event.
  if (auto* p = program(); p && taken) p->dispose(std::move(taken));
}

// Null leaves the group without a focused view. current_ changes before the flags and broadcasts,
// so a handler that asks for current() already sees the new view.
void TGroup::setCurrent(TView* view) {
  if (current_ == view) return;
  TView* old = current_;
  current_ = view;
  if (old) old->setState(sfSelected, false);
  if (view) view->setState(sfSelected, true);
  if (old) message(old, evBroadcast, cmReleasedFocus, old);
  if (view) message(view, evBroadcast, cmReceivedFocus, view);
  drawView();
}

void TGroup::selectNext(bool backwards) {
  const int n = static_cast<int>(subviews_.size());
  if (n == 0) return;
  int index = -1;
  for (int i = 0; i < n; ++i)
    if (subviews_[i].get() == current_) index = i;
  // The n-th step comes back to the current view, so a lone selectable view keeps the focus. The
  // double modulo keeps the index positive: with 4 views, going back from 0 gives (-1 % 4 + 4) % 4
  // = 3. Without a current view the search starts at the first view, or at the last when going
  // backwards.
  for (int step = 1; step <= n; ++step) {
    int i = index < 0 ? (backwards ? n - step : step - 1)
                      : ((index + (backwards ? -step : step)) % n + n) % n;
    TView* v = subviews_[i].get();
    if ((v->options & ofSelectable) && v->visible() && !v->getState(sfDisabled)) {
      if (v->options & ofTopSelect)
        v->select();
      else
        setCurrent(v);
      return;
    }
  }
}

void TGroup::makeFirst(TView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& p) { return p.get() == view; });
  if (it == subviews_.end() || it + 1 == subviews_.end()) return;
  std::unique_ptr<TView> taken = std::move(*it);
  subviews_.erase(it);
  subviews_.push_back(std::move(taken));
  drawView();
}

void TGroup::makeLast(TView* view) {
  auto it = std::find_if(subviews_.begin(), subviews_.end(),
                         [&](const auto& p) { return p.get() == view; });
  if (it == subviews_.end() || it == subviews_.begin()) return;
  std::unique_ptr<TView> taken = std::move(*it);
  subviews_.erase(it);
  subviews_.insert(subviews_.begin(), std::move(taken));
  drawView();
}

// Compares addresses and never follows `view`, so the loops over a snapshot can ask about a view
// that is already deleted.
bool TGroup::holds(const TView* view) const {
  return std::any_of(subviews_.begin(), subviews_.end(),
                     [&](const auto& v) { return v.get() == view; });
}

std::vector<TView*> TGroup::snapshot() const {
  std::vector<TView*> views;
  views.reserve(subviews_.size());
  for (const auto& v : subviews_) views.push_back(v.get());
  return views;
}

// The loops below walk a copy of the subviews and skip a view that has left
// the group meanwhile: whatever they call may open a dialog (inserting into
// this very group) or close a window, and neither may pull the vector away
// from under them.

TView* TGroup::firstThat(const std::function<bool(TView*)>& test) const {
  const std::vector<TView*> views = snapshot();
  for (auto it = views.rbegin(); it != views.rend(); ++it)
    if (holds(*it) && test(*it)) return *it;
  return nullptr;
}

void TGroup::forEach(const std::function<void(TView*)>& action) const {
  for (TView* v : snapshot())
    if (holds(v)) action(v);
}

// The view may be null, as when nothing is focused or nothing lies under the mouse. Once a handler
// has set the event to evNothing, the remaining views of the round are skipped. A disabled view
// misses positional and focused events but still gets the others.
void TGroup::dispatch(TView* view, TEvent& event) {
  if (!view || event.what == evNothing) return;
  if (view->getState(sfDisabled) && (event.what & (evPositional | evFocused))) return;
  switch (phase_) {
    case Phase::PreProcess:
      if (!(view->options & ofPreProcess)) return;
      break;
    case Phase::PostProcess:
      if (!(view->options & ofPostProcess)) return;
      break;
    case Phase::Focused:
      break;
  }
  if (event.what & view->eventMask) view->handleEvent(event);
}

void TGroup::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evNothing) return;
  if (event.what & evFocused) {
    // The current view is left out of the first and last rounds, so it is offered the event once,
    // between them.
    phase_ = Phase::PreProcess;
    forEach([&](TView* v) { if (v != current_) dispatch(v, event); });
    phase_ = Phase::Focused;
    dispatch(current_, event);
    phase_ = Phase::PostProcess;
    forEach([&](TView* v) { if (v != current_) dispatch(v, event); });
    phase_ = Phase::Focused;
  } else if (event.what & evPositional) {
    // dispatch reads phase_; in another phase the target would need ofPreProcess or ofPostProcess
    // to get the event.
    phase_ = Phase::Focused;
    TView* target = firstThat([&](TView* v) { return v->visible() && v->containsMouse(event); });
    dispatch(target, event);
  } else {
    phase_ = Phase::Focused;
    forEach([&](TView* v) { dispatch(v, event); });
  }
}

// The first view that refuses ends the round, and those after it are not asked.
bool TGroup::valid(int command) {
  // A changed editor asks its save question here, in a dialog that comes
  // into the desktop while the desktop is being asked.
  for (TView* v : snapshot())
    if (holds(v) && !v->valid(command)) return false;
  return true;
}

int TGroup::getHelpCtx() const {
  // A window being moved shows the status line of moving, whatever view
  // inside it has the focus.
  if (state & sfDragging) return hcDragging;
  int h = hcNoContext;
  if (current_) h = current_->getHelpCtx();
  if (h == hcNoContext) h = TView::getHelpCtx();
  return h;
}

std::string TGroup::hint() const { return current_ ? current_->hint() : std::string{}; }

void TGroup::draw(Canvas& canvas) {
  drawBackground(canvas);
  drawSubviews(canvas);
}

void TGroup::drawBackground(Canvas&) {}

void TGroup::drawSubviews(Canvas& canvas) {
  const DrawState saved = canvas.state();
  const Viewport vp = saved.viewport;
  for (const auto& sub : subviews_) {
    if (!sub->visible() || sub->size.x <= 0 || sub->size.y <= 0) continue;
    // Each subview draws from its own top-left corner. Right and bottom are inclusive, hence the -
    // 1: with vp.left 10, an origin of 5 and a width of 20 the viewport spans 15 to 34, cut at the
    // group's own edge.
    const int left = vp.left + sub->origin.x;
    const int top = vp.top + sub->origin.y;
    auto* group = dynamic_cast<TGroup*>(sub.get());
    if (group && (group->options & ofBuffered)) {
      group->updateBuffer();
      // The copy takes its position relative to the group's viewport, which an earlier subview may
      // have replaced with its own.
      canvas.setState(saved);
      if (group->buffer())
        canvas.copyFrom(*group->buffer(), 0, 0, sub->size.x, sub->size.y, sub->origin.x,
                        sub->origin.y);
      continue;
    }
    if (left > vp.right || top > vp.bottom) continue;
    canvas.resetState();
    canvas.setViewport(left, top, std::min(left + sub->size.x - 1, vp.right),
                       std::min(top + sub->size.y - 1, vp.bottom));
    sub->draw(canvas);
  }
  canvas.setState(saved);
}

// A missing canvas, or one of the wrong size or colour count, is replaced and then needs a full
// repaint. The size is kept to at least 1 by 1 for an empty group.
void TGroup::updateBuffer() {
  auto* p = program();
  const int colours = p ? p->screenColours() : 16;
  if (!buffer_ || buffer_->width() != std::max(size.x, 1) ||
      buffer_->height() != std::max(size.y, 1) || buffer_->colourCount() != colours) {
    buffer_ = std::make_unique<Canvas>(std::max(size.x, 1), std::max(size.y, 1), colours);
    bufferDirty_ = true;
  }
  if (!bufferDirty_) return;
  // Cleared before drawing, so that a mark set during the painting survives and brings another
  // repaint.
  bufferDirty_ = false;
  buffer_->resetState();
  draw(*buffer_);
}

void TGroup::changeBounds(const TRect& bounds) {
  TView::changeBounds(bounds);
  markBufferDirty();
}

void TGroup::endModal(int command) {
  if (state & sfModal)
    endState_ = command;
  else
    TView::endModal(command);
}

// Zero means that the loop goes on, so a command of 0 cannot end it. When valid refuses the
// command, the outer loop clears it and takes events again.
int TGroup::execute() {
  auto* p = program();
  while (true) {
    endState_ = 0;
    do {
      TEvent event;
      getEvent(event);
      handleEvent(event);
      if (event.what != evNothing) eventError(event);
      // Ends the loop once the input is over and no event is waiting, unless a handler has already
      // chosen a command.
      if (endState_ == 0 && p && p->inputEnded() && !p->hasPendingEvents())
        endState_ = (p == this) ? cmQuit : cmCancel;
    } while (endState_ == 0);
    if (valid(endState_)) break;
    // With no input left nobody can put things right: give up.
    if (p && p->inputEnded()) {
      endState_ = (p == this) ? cmQuit : cmCancel;
      break;
    }
  }
  return endState_;
}

int TGroup::execView(TView* view) {
  if (!view) return cmCancel;
  auto* p = program();
  TView* savedCurrent = current_;
  const TCommandSet savedCommands = p ? p->commands() : TCommandSet{};
  const std::uint16_t savedOptions = view->options;
  view->options &= static_cast<std::uint16_t>(~ofSelectable);  // the focus stays on it
  // Order and focus change only when the view is a subview of this very group.
  if (view->owner == this) {
    makeFirst(view);
    setCurrent(view);
  }
  // Must be set before execute: without sfModal, endModal does not store the command that ends the
  // loop.
  view->setState(sfModal, true);
  if (p) p->pushModal(view);
  const int result = view->execute();
  if (p) p->popModal(view);
  view->setState(sfModal, false);
  view->options = savedOptions;
  // The view focused before may have left the group during the modal run, so it is looked up
  // before it gets the focus back.
  if (view->owner == this && savedCurrent != view) setCurrent(holds(savedCurrent) ? savedCurrent : nullptr);
  if (p) p->setCommands(savedCommands);
  return result;
}

}  // namespace velmo
