#pragma once
// The seven screen modes and the decisions around switching between them.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmo {

enum class GraphicsDriver : std::uint8_t { Vga16, Svga256 };

// Driver modes of the 16-colour driver.
inline constexpr int kVgaLow = 0;     // 640x200
inline constexpr int kVgaMedium = 1;  // 640x350
inline constexpr int kVgaHigh = 2;    // 640x480

// The mode's size and colours are the platform's (screenMode(index)).
struct ScreenModeRow {
  const char* name;  // as the screen-mode dialog lists it
  GraphicsDriver driver;
  int driverMode;
  bool secondPage;
};

inline constexpr std::array<ScreenModeRow, 7> kScreenModes = {{
    {" VGA 640x480x16", GraphicsDriver::Vga16, kVgaHigh, false},
    {" VGA 640x350x16", GraphicsDriver::Vga16, kVgaMedium, true},
    {"SVGA 640x400x256", GraphicsDriver::Svga256, 2, true},
    {"SVGA 640x480x256", GraphicsDriver::Svga256, 3, true},
    {"SVGA 800x600x256", GraphicsDriver::Svga256, 4, true},
    {"SVGA 1024x768x256", GraphicsDriver::Svga256, 5, true},
    {" VGA 640x200x16", GraphicsDriver::Vga16, kVgaLow, true},
}};

constexpr bool isScreenModeIndex(int index) {
  return index >= 0 && index < static_cast<int>(kScreenModes.size());
}

// The row the screen-mode dialog preselects for what the driver reports.
int screenModeIndexFor(GraphicsDriver driver, int driverMode);

struct ModeSwitch {
  int openedIndex;  // the mode the screen is in afterwards
  bool failed;      // the requested mode could not be opened
};

// Opens the requested mode and, when that fails, the current one again.
// Nothing happens (no value) when the requested mode is the current one.
std::optional<ModeSwitch> switchScreenMode(int currentIndex, int requestedIndex,
                                           const std::function<bool(int index)>& open);

// The message of a mode that could not be opened.
std::string screenModeErrorMessage(int requestedIndex);

struct PixelPoint {
  int x = 0;
  int y = 0;
  bool operator==(const PixelPoint&) const = default;
};

// The mouse position kept at the same place relative to the screen.
PixelPoint scaleMousePosition(PixelPoint position, int oldWidth, int oldHeight, int newWidth,
                              int newHeight);

// The enabled state of the second-video-page item after a mode was set; no
// value when the state stays as it is (the 256-colour driver leaves it).
std::optional<bool> videoPage2Enabled(GraphicsDriver driver, bool secondPageAvailable);

}  // namespace velmo
