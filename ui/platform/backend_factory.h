#pragma once
// The one place that picks a backend: headless unless a window is asked
// for (and the SDL2 backend was built).

#include <memory>
#include <string>

#include "ui/platform/backend.h"
#include "ui/platform/headless_backend.h"

namespace velmo {

enum class BackendKind : std::uint8_t { Headless, Window };

struct BackendOptions {
  BackendKind kind = BackendKind::Headless;
  int screenMode = kDefaultScreenMode;
  int windowScale = 0;  // Window: 0 fits the display
  HeadlessOptions headless;  // Headless: its screenMode is replaced by the one above
};

// Nothing, with *error set, when the window cannot be opened or the program
// was built without SDL2.
std::unique_ptr<Backend> createBackend(const BackendOptions& options, std::string* error);

}  // namespace velmo
