#include "ui/platform/screen_mode.h"

#include <array>

namespace velmo {

std::optional<ScreenMode> screenMode(int index) {
  // 16-colour VGA high and medium, the four 256-colour modes, VGA low.
  static constexpr std::array<ScreenMode, kScreenModeCount> kModes = {{
      {640, 480, 16},
      {640, 350, 16},
      {640, 400, 256},
      {640, 480, 256},
      {800, 600, 256},
      {1024, 768, 256},
      {640, 200, 16},
  }};
  if (index < 0 || index >= kScreenModeCount) return std::nullopt;
  return kModes[static_cast<std::size_t>(index)];
}

}  // namespace velmo
