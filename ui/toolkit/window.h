#pragma once
// A window: a buffered group with a frame, a title, an optional number, a
// removable close box and a zoom box. It moves and resizes by mouse (title
// bar, bottom-right corner) and by keyboard (cmResize: arrows move,
// Shift+arrows resize, Enter keeps, Esc goes back). The client area lies
// inside the frame.

#include <cstdint>
#include <string>

#include "ui/toolkit/group.h"

namespace velmo {

class TScrollBar;

inline constexpr std::uint8_t wfMove = 0x01;
inline constexpr std::uint8_t wfGrow = 0x02;
inline constexpr std::uint8_t wfClose = 0x04;
inline constexpr std::uint8_t wfZoom = 0x08;

inline constexpr int wnNoNumber = 0;

// Frame measures in pixels.
inline constexpr int kFrameWidth = 4;
inline constexpr int kTitleHeight = 16;
inline constexpr int kScrollBarWidth = 12;

enum class WindowPalette : std::uint8_t { Blue, Grey, Cyan };

class TWindow : public TGroup {
 public:
  TWindow(const TRect& bounds, std::string title, int number);

  const std::string& title() const { return title_; }
  void setTitle(std::string title);
  int number() const { return number_; }
  void setNumber(int n);
  std::uint8_t flags = wfMove | wfGrow | wfClose | wfZoom;
  WindowPalette palette = WindowPalette::Blue;
  void setCloseBox(bool on);
  bool hasCloseBox() const { return flags & wfClose; }

  // The inside of the frame, in the window's coordinates.
  TRect clientRect() const;
  // A scroll bar along the right (vertical) or bottom edge of the client area.
  TScrollBar* standardScrollBar(bool vertical);

  void handleEvent(TEvent& event) override;
  void sizeLimits(TPoint& min, TPoint& max) const override;
  void setState(std::uint16_t flag, bool enable) override;
  // Closes the window when it agrees (valid(cmClose)).
  virtual void close();
  void zoom();
  bool zoomed() const { return zoomed_; }
  // Keyboard move and resize until Enter or Esc (Esc restores the bounds).
  void keyboardDrag();
  // The view that printing the window prints: its topmost subview (the
  // editor of an editor window) unless a kind of window knows better.
  virtual TView* viewToPrint();

 protected:
  void drawBackground(Canvas& canvas) override;
  void drawTitleBar(Canvas& canvas);
  std::uint8_t backColour() const;

 private:
  enum class Part { None, Title, CloseBox, ZoomBox, Corner, Inside };
  Part partAt(TPoint local) const;
  void mouseDrag(TEvent& event, bool resize);
  TRect dragLimits() const;

  std::string title_;
  int number_;
  TRect zoomRect_;
  bool zoomed_ = false;
};

}  // namespace velmo
