#pragma once
// The backend of the interactive program: a real window through SDL2. The
// screen canvas is shown integer-scaled to fit the display (350- and
// 200-line modes stretched to 4:3); keys come with their code page 866
// character from the system's text input, so a Cyrillic layout types
// Cyrillic; the keyboard hook sees the make and break codes of every key.
// No SDL type appears outside sdl_backend.cpp.

#include <memory>
#include <string>

#include "ui/platform/backend.h"

namespace velmo {

struct SdlOptions {
  int screenMode = kDefaultScreenMode;
  int scale = 0;  // 0: the largest integer scale that fits the display
  std::string title = "VELMO";
};

class SdlBackend final : public Backend {
 public:
  // Opens the window; nothing with *error set when SDL or the window fails.
  static std::unique_ptr<SdlBackend> open(const SdlOptions& options, std::string* error);
  ~SdlBackend() override;
  SdlBackend(const SdlBackend&) = delete;
  SdlBackend& operator=(const SdlBackend&) = delete;

  // The X11 window id of the window (0 under other video drivers), for
  // tests that take a screenshot of the real window.
  unsigned long x11Window() const;
  // The scale now in use.
  int scale() const;

  bool setScreenMode(int index) override;
  int screenModeIndex() const override;
  Canvas& screen() override;
  void present() override;
  bool pollEvent(Event& event) override;
  void waitEvent(int hundredths) override;
  void setKeyboardHook(KeyboardHook hook) override;
  std::uint8_t shiftState() const override;
  void setMouseCursor(CursorShape shape) override;
  CursorShape mouseCursor() const override;
  void showMouse(bool visible) override;
  bool mouseVisible() const override;
  void setMousePosition(int x, int y) override;
  Point mousePosition() const override;
  std::uint8_t mouseButtons() const override;
  std::uint32_t clock() override;
  std::uint64_t freeMemory() override;
  const std::string& error() const override;

  struct State;

 private:
  explicit SdlBackend(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace velmo
