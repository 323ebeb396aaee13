#pragma once
// The seven screen modes the program can switch between, by their index in
// the options (0 is the default 16-colour 640x480 mode).

#include <optional>

namespace velmo {

struct ScreenMode {
  int width = 0;
  int height = 0;
  int colours = 16;  // 16 or 256
};

inline constexpr int kScreenModeCount = 7;
inline constexpr int kDefaultScreenMode = 0;

// The mode of an index 0..6; nothing for any other index.
std::optional<ScreenMode> screenMode(int index);

}  // namespace velmo
