/*
 * Turns driver modes into rows of kScreenModes and works out what a mode switch leaves open,
 * reports and changes; the opening itself is left to the caller's callback, and no state is kept
 * here.
 */
#include "app/screen_modes.h"

namespace velmo {

int screenModeIndexFor(GraphicsDriver driver, int driverMode) {
  // The 256-colour rows stand at the index equal to their driver mode, 2 to 5, so no lookup is
  // needed.
  if (driver == GraphicsDriver::Svga256) return driverMode;
  switch (driverMode) {
    case kVgaLow: return 6;
    case kVgaMedium: return 1;
    default: return 0;
  }
}

std::optional<ModeSwitch> switchScreenMode(int currentIndex, int requestedIndex,
                                           const std::function<bool(int index)>& open) {
  if (requestedIndex == currentIndex) return std::nullopt;
  // An index outside the table is never passed to open; it counts as a failed switch.
  if (isScreenModeIndex(requestedIndex) && open(requestedIndex)) return ModeSwitch{requestedIndex, false};
  open(currentIndex);
  return ModeSwitch{currentIndex, true};
}

std::string screenModeErrorMessage(int requestedIndex) {
  std::string name = isScreenModeIndex(requestedIndex) ? kScreenModes[requestedIndex].name : "?";
  return "\x03" "Error setting mode ~" + name;
}

PixelPoint scaleMousePosition(PixelPoint position, int oldWidth, int oldHeight, int newWidth,
                              int newHeight) {
  if (oldWidth <= 0 || oldHeight <= 0) return position;
  // Multiplying first keeps the integer division exact enough: x 320 going from width 640 to 800
  // gives 256000 / 640 = 400, while 320 / 640 would already be 0.
  return {position.x * newWidth / oldWidth, position.y * newHeight / oldHeight};
}

std::optional<bool> videoPage2Enabled(GraphicsDriver driver, bool secondPageAvailable) {
  if (driver == GraphicsDriver::Svga256) return std::nullopt;
  return secondPageAvailable;
}

}  // namespace velmo
