#pragma once
// A backend without a window: events come from a queue that a test or a
// script fills, the clock can be virtual (it moves only when told), and the
// presented screen can be saved as a PNG file.

#include <chrono>
#include <deque>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/backend.h"
#include "ui/platform/script.h"

namespace velmo {

struct HeadlessOptions {
  int screenMode = kDefaultScreenMode;
  // A virtual clock starts at startClock and moves only by advanceClock and
  // script waits; otherwise the clock is the machine's time of day.
  bool virtualClock = true;
  std::uint32_t startClock = 0;
  std::uint64_t freeMemory = 256ull << 20;
  // Modes that fail to open, as a 256-colour mode does without its driver.
  std::set<int> unavailableModes;
  // Deliver a Quit event once the loaded script has run out.
  bool quitWhenScriptEnds = false;
};

class HeadlessBackend final : public Backend {
 public:
  explicit HeadlessBackend(HeadlessOptions options = {});

  // --- feeding it ----------------------------------------------------------
  // Appends an event (after whatever is queued already).
  void queueEvent(const Event& event);
  // Appends a byte for the keyboard hook.
  void queuePortByte(std::uint8_t byte);
  // Appends the commands of a script; false with error() set (and nothing
  // queued) when the script has a bad line.
  bool loadScript(std::string_view text);
  bool loadScriptFile(const std::filesystem::path& path);
  // Moves the virtual clock on (wrapping at midnight).
  void advanceClock(std::uint32_t hundredths);
  // True when everything queued has been delivered.
  bool queueEmpty() const { return queue_.empty(); }

  // --- looking at it -------------------------------------------------------
  // The screen as the last present() showed it (blank before the first).
  const Canvas& presentedScreen() const { return presented_; }
  int presentCount() const { return presentCount_; }
  // Saves the presented screen as PNG; false with error() set on failure.
  bool saveSnapshot(const std::filesystem::path& path);
  // Messages of script snapshots that could not be written.
  const std::vector<std::string>& scriptFailures() const { return scriptFailures_; }

  // --- Backend -------------------------------------------------------------
  bool setScreenMode(int index) override;
  int screenModeIndex() const override { return modeIndex_; }
  Canvas& screen() override { return screen_; }
  void present() override;
  bool pollEvent(Event& event) override;
  void waitEvent(int hundredths) override;
  void setKeyboardHook(KeyboardHook hook) override { hook_ = std::move(hook); }
  std::uint8_t shiftState() const override { return shiftState_; }
  void setMouseCursor(CursorShape shape) override { cursor_ = shape; }
  CursorShape mouseCursor() const override { return cursor_; }
  void showMouse(bool visible) override { mouseVisible_ = visible; }
  bool mouseVisible() const override { return mouseVisible_; }
  void setMousePosition(int x, int y) override;
  Point mousePosition() const override { return mouse_; }
  std::uint8_t mouseButtons() const override { return buttons_; }
  std::uint32_t clock() override;
  std::uint64_t freeMemory() override { return options_.freeMemory; }
  const std::string& error() const override { return error_; }

 private:
  struct Pending {
    ScriptCommand command;
    bool started = false;      // a wait that has reported its first empty poll
    std::uint32_t waited = 0;  // hundredths a WaitTime has advanced so far
    std::chrono::steady_clock::time_point deadline;  // real-clock end of a WaitTime
  };
  void deliverPortByte(std::uint8_t byte);
  void noteEvent(const Event& event);

  HeadlessOptions options_;
  int modeIndex_;
  Canvas screen_;
  Canvas presented_;
  int presentCount_ = 0;
  std::deque<Pending> queue_;
  bool scriptLoaded_ = false;
  bool quitSent_ = false;
  KeyboardHook hook_;
  std::uint8_t shiftState_ = 0;
  CursorShape cursor_ = CursorShape::Arrow;
  bool mouseVisible_ = true;
  Point mouse_;
  std::uint8_t buttons_ = 0;
  std::uint32_t clock_;
  std::string error_;
  std::vector<std::string> scriptFailures_;
};

}  // namespace velmo
