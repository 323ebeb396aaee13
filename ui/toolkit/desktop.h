#pragma once
// The desktop: the windows over a patterned background. It cycles the
// current window (cmNext, cmPrev), tiles and cascades, and finds the
// lowest free window number by asking the windows (cmFindWindow).

#include <cstdint>

#include "ui/platform/draw_style.h"
#include "ui/toolkit/group.h"

namespace velmo {

class TWindow;

struct DesktopBackground {
  std::uint8_t foreground = 12;  // the set bits of the pattern
  std::uint8_t background = 8;   // the clear bits
  FillPattern pattern = {0, 247, 247, 247, 0, 127, 127, 127};  // bricks
};

class TDesktop : public TGroup {
 public:
  explicit TDesktop(const TRect& bounds);

  DesktopBackground background;

  // The window in front, or nullptr when there is none.
  TWindow* currentWindow() const;
  std::vector<TWindow*> windows() const;  // back first
  // The lowest number from 1 that no window answers to cmFindWindow.
  int lowestFreeNumber();
  // Tiles the visible tileable windows over `area` (front window first).
  void tile(const TRect& area);
  // Cascades the visible tileable windows over `area`, keeping their order.
  void cascade(const TRect& area);
  // After the desktop has changed its size (a new screen mode): the windows
  // that lay tiled over the old extent, the front ones, are tiled over the
  // new one, and every other window is made to fit it, smaller and moved in
  // where it has to.
  void fitWindows(const TRect& oldExtent);

  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;

 protected:
  void drawBackground(Canvas& canvas) override;
};

}  // namespace velmo
