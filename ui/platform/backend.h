#pragma once
// What the program needs of the machine: a screen in one of the seven modes,
// key and mouse events, the mouse pointer, the keyboard port's Shift bytes,
// a clock and the free memory. Two implementations: SdlBackend (a real
// window) and HeadlessBackend (scripted events, pictures saved as PNG).
// Everything is called from the one thread that runs the event loop.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"

namespace velmo {

enum class CursorShape : std::uint8_t {
  Arrow,
  Busy,   // shown while a model runs
  Cross,  // over graphs; hot spot at 7, 7
};

// Receives every byte the keyboard would send to its port (scan code set 1:
// make codes, and break codes with bit 7 set), before the key event itself.
using KeyboardHook = std::function<void(std::uint8_t portByte)>;

// Hundredths of a second in a day.
inline constexpr std::uint32_t kHundredthsPerDay = 24u * 60u * 60u * 100u;

class Backend {
 public:
  virtual ~Backend() = default;

  // Opens screen mode 0..6 and resizes screen() to it; on failure the
  // previous mode stays, error() says why and the result is false.
  virtual bool setScreenMode(int index) = 0;
  // The index of the mode now open.
  virtual int screenModeIndex() const = 0;
  // The framebuffer of the whole screen; the same object for the life of the
  // backend, resized by setScreenMode.
  virtual Canvas& screen() = 0;
  // Shows the screen canvas as it is now.
  virtual void present() = 0;

  // Takes the next pending event into `event`; false when none is pending.
  // Never blocks.
  virtual bool pollEvent(Event& event) = 0;
  // Sleeps until an event may be pending or `hundredths` have passed;
  // returns at once when events are scripted.
  virtual void waitEvent(int hundredths) = 0;

  // Installs the keyboard port hook (an empty function removes it).
  virtual void setKeyboardHook(KeyboardHook hook) = 0;
  // The shift keys held now (bits of namespace shift).
  virtual std::uint8_t shiftState() const = 0;

  virtual void setMouseCursor(CursorShape shape) = 0;
  virtual CursorShape mouseCursor() const = 0;
  virtual void showMouse(bool visible) = 0;
  virtual bool mouseVisible() const = 0;
  // Moves the pointer (screen pixels, limited to the screen). The window
  // backend then also reports a move there; the headless one does not.
  virtual void setMousePosition(int x, int y) = 0;
  virtual Point mousePosition() const = 0;
  // The mouse buttons held now (bits of namespace mouse_button).
  virtual std::uint8_t mouseButtons() const = 0;

  // Hundredths of a second since midnight, 0 … kHundredthsPerDay - 1.
  virtual std::uint32_t clock() = 0;
  // Bytes of memory still available to the program.
  virtual std::uint64_t freeMemory() = 0;

  // The reason of the last failure.
  virtual const std::string& error() const = 0;
};

}  // namespace velmo
