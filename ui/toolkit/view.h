#pragma once
// The base of everything on the screen. A view has bounds in its owner's
// coordinates, state and option bits, a help context, and virtual draw,
// handleEvent and valid. Views never draw on their own initiative: drawView()
// marks them for the next screen update, which the program does before it
// waits for input (see TProgram).

#include <cstdint>
#include <functional>
#include <string>

#include "model/core/text_pair.h"
#include "ui/toolkit/event.h"
#include "ui/toolkit/geometry.h"

namespace velmo {

class Canvas;
class TGroup;
class TProgram;

// State bits.
inline constexpr std::uint16_t sfVisible = 0x0001;
inline constexpr std::uint16_t sfCursorVis = 0x0002;
inline constexpr std::uint16_t sfActive = 0x0010;
inline constexpr std::uint16_t sfSelected = 0x0020;
inline constexpr std::uint16_t sfFocused = 0x0040;  // computed: see TView::focused()
inline constexpr std::uint16_t sfDragging = 0x0080;
inline constexpr std::uint16_t sfDisabled = 0x0100;
inline constexpr std::uint16_t sfModal = 0x0200;

// Option bits.
inline constexpr std::uint16_t ofSelectable = 0x0001;
inline constexpr std::uint16_t ofTopSelect = 0x0002;   // selecting it brings it to the front
inline constexpr std::uint16_t ofFirstClick = 0x0004;  // the click that selects it also acts
inline constexpr std::uint16_t ofPreProcess = 0x0010;
inline constexpr std::uint16_t ofPostProcess = 0x0020;
inline constexpr std::uint16_t ofBuffered = 0x0040;    // draws into its own off-screen canvas
inline constexpr std::uint16_t ofTileable = 0x0080;
inline constexpr std::uint16_t ofCentreX = 0x0100;
inline constexpr std::uint16_t ofCentreY = 0x0200;
inline constexpr std::uint16_t ofCentred = ofCentreX | ofCentreY;

// Help contexts the toolkit itself uses.
inline constexpr int hcNoContext = 0;
inline constexpr int hcDragging = 1;

class TView {
 public:
  explicit TView(const TRect& bounds);
  virtual ~TView();
  TView(const TView&) = delete;
  TView& operator=(const TView&) = delete;

  // --- geometry (owner coordinates) ----------------------------------------
  TRect getBounds() const { return TRect(origin, origin + size); }
  TRect getExtent() const { return TRect(TPoint{}, size); }
  virtual void changeBounds(const TRect& bounds);
  // Changes the bounds within the size limits.
  void locate(TRect bounds);
  virtual void sizeLimits(TPoint& min, TPoint& max) const;
  TPoint makeGlobal(TPoint local) const;  // to screen pixels
  TPoint makeLocal(TPoint global) const;
  bool containsMouse(const TEvent& event) const;

  // --- state ---------------------------------------------------------------
  bool getState(std::uint16_t flag) const { return (state & flag) == flag; }
  virtual void setState(std::uint16_t flag, bool enable);
  // Selected here and in every owner up to the program.
  bool focused() const;
  void show();
  void hide();
  bool visible() const { return getState(sfVisible); }
  void select();
  void setCursor(TPoint p) { cursor = p; }
  void showCursor() { setState(sfCursorVis, true); }
  void hideCursor() { setState(sfCursorVis, false); }

  virtual int getHelpCtx() const;
  // A short explanation shown in the status line while the view has the focus.
  virtual std::string hint() const { return {}; }
  virtual bool valid(int command);

  // --- events --------------------------------------------------------------
  virtual void handleEvent(TEvent& event);
  void clearEvent(TEvent& event);
  // The next event of the program (its queue, then the backend, idling
  // between); see TProgram::getEvent.
  virtual void getEvent(TEvent& event);
  void putEvent(const TEvent& event);
  // Reads events until one of `mask` or a mouse release comes; false on the
  // release (or when input has ended).
  bool mouseEvent(TEvent& event, std::uint16_t mask);
  virtual void endModal(int command);
  virtual int execute();

  // --- drawing -------------------------------------------------------------
  // Paints the view into `canvas`, whose viewport is the view's rectangle.
  virtual void draw(Canvas& canvas);
  // The view needs to be painted again at the next screen update.
  void drawView();
  // Paints into the view's place now (inside its window's buffer), without
  // repainting the rest of the window; the screen shows it at the next update.
  void paint(const std::function<void(Canvas&)>& painter);

  // --- links ---------------------------------------------------------------
  TGroup* owner = nullptr;
  TProgram* program() const;
  Language language() const;
  bool commandEnabled(int command) const;
  void enableCommand(int command);
  void disableCommand(int command);

  TPoint origin;
  TPoint size;
  TPoint cursor;
  std::uint16_t state = sfVisible;
  std::uint16_t options = 0;
  std::uint16_t eventMask = evMouseDown | evKeyDown | evCommand;
  int helpCtx = hcNoContext;
};

// Sends an event to `receiver` and returns the infoPtr of the answer: the
// receiver answers by clearing the event and pointing infoPtr at itself.
void* message(TView* receiver, std::uint16_t what, int command, void* infoPtr = nullptr,
              long infoLong = 0);

}  // namespace velmo
