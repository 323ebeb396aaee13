/*
 * Places and cycles the windows of a group whose subviews run from back to front. Tiling and
 * fitting walk that list in reverse so the front window takes the first cell, while cascading
 * walks it forward so the front window takes the last rectangle. Each of them moves the views with
 * locate() and redraws once at the end. fitWindows() reads the new extent from getExtent(), so it
 * has to run after the bounds have changed.
 */
#include "ui/toolkit/desktop.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/window.h"
#include "ui/toolkit/window_layout.h"

namespace velmo {

TDesktop::TDesktop(const TRect& bounds) : TGroup(bounds) {}

TWindow* TDesktop::currentWindow() const { return dynamic_cast<TWindow*>(current()); }

std::vector<TWindow*> TDesktop::windows() const {
  std::vector<TWindow*> out;
  for (const auto& v : subviews())
    if (auto* w = dynamic_cast<TWindow*>(v.get())) out.push_back(w);
  return out;
}

int TDesktop::lowestFreeNumber() {
  // A number counts as taken when the broadcast returns something other than null. The velmo::
  // prefix is needed because the member's name hides the free function.
  return velmo::lowestFreeNumber(
      [&](int n) { return message(this, evBroadcast, cmFindWindow, nullptr, n) != nullptr; });
}

namespace {
bool tileable(const TView* v) { return v->visible() && (v->options & ofTileable); }
}  // namespace

void TDesktop::tile(const TRect& area) {
  std::vector<TView*> front;
  for (auto it = subviews().rbegin(); it != subviews().rend(); ++it)
    if (tileable(it->get())) front.push_back(it->get());
  const auto cells = tileRects(area, static_cast<int>(front.size()));
  for (std::size_t i = 0; i < front.size(); ++i) front[i]->locate(cells[i]);
  drawView();
}

void TDesktop::fitWindows(const TRect& oldExtent) {
  std::vector<TView*> front;
  for (auto it = subviews().rbegin(); it != subviews().rend(); ++it)
    if (tileable(it->get())) front.push_back(it->get());
  // The most front windows that lie exactly as a tiling of the old extent.
  std::size_t tiled = 0;
  // Larger counts are tried first, so the longest match wins: if only the front two of three
  // windows fill the old extent, n = 3 fails, n = 2 matches and the loop ends. An empty list
  // leaves tiled at 0.
  for (std::size_t n = front.size(); n >= 1 && tiled == 0; --n) {
    const auto cells = tileRects(oldExtent, static_cast<int>(n));
    bool all = true;
    for (std::size_t i = 0; i < n && all; ++i) all = front[i]->getBounds() == cells[i];
    if (all) tiled = n;
  }
  const TRect limits = getExtent();
  const auto cells = tileRects(limits, static_cast<int>(tiled));
  for (std::size_t i = 0; i < tiled; ++i) front[i]->locate(cells[i]);
  // This list also holds hidden and non-tileable windows, so they are fitted too; those just tiled
  // are skipped to keep their cells.
  for (TWindow* w : windows()) {
    if (std::find(front.begin(), front.begin() + static_cast<std::ptrdiff_t>(tiled), w) !=
        front.begin() + static_cast<std::ptrdiff_t>(tiled)) {
      continue;
    }
    w->locate(fitRect(w->getBounds(), limits));
  }
  drawView();
}

void TDesktop::cascade(const TRect& area) {
  std::vector<TView*> back;
  for (const auto& v : subviews())
    if (tileable(v.get())) back.push_back(v.get());
  // Width and height are maximised separately: minimum sizes of 100x40 and 60x80 give 100x80.
  TPoint min{0, 0};
  for (TView* v : back) {
    TPoint vmin, vmax;
    v->sizeLimits(vmin, vmax);
    min.x = std::max(min.x, vmin.x);
    min.y = std::max(min.y, vmin.y);
  }
  const auto rects = cascadeRects(area, static_cast<int>(back.size()), min);
  for (std::size_t i = 0; i < back.size(); ++i) back[i]->locate(rects[i]);
  drawView();
}

void TDesktop::handleEvent(TEvent& event) {
  TGroup::handleEvent(event);
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmNext:
      // The backmost window comes forward, so that repeating cycles through all.
      selectNext(false);
      clearEvent(event);
      break;
    case cmPrev:
      selectNext(true);
      clearEvent(event);
      break;
    default: break;
  }
}

void TDesktop::changeBounds(const TRect& bounds) {
  TGroup::changeBounds(bounds);
  drawView();
}

void TDesktop::drawBackground(Canvas& canvas) {
  canvas.setFillPattern(background.pattern, background.foreground);
  canvas.setBackgroundColour(background.background);
  // bar() includes its far corner, hence the -1.
  canvas.bar(0, 0, size.x - 1, size.y - 1);
}

}  // namespace velmo
