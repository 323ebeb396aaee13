/*
 * Stands in for a window and its input devices: present copies screen_ to presented_, and
 * saveSnapshot writes that copy as a PNG. Input waits in one first-in, first-out queue, filled by
 * queueEvent, queuePortByte and the script loaders. pollEvent drains it, carrying out port bytes,
 * waits and snapshots itself and returning only events to the caller. On the way it updates the
 * shift state, the mouse and the virtual clock. Failing calls return false and leave their message
 * in error_.
 */
#include "ui/platform/headless_backend.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <thread>

#include "ui/platform/png_image.h"
#include "ui/platform/time_of_day.h"

namespace velmo {
namespace {

// The argument of value_or is evaluated even when the index is known, so the default mode must
// exist in any case.
ScreenMode modeOrDefault(int index) {
  return screenMode(index).value_or(*screenMode(kDefaultScreenMode));
}

}  // namespace

// The later initialisers read options_ and modeIndex_, so the class must declare those two ahead
// of the members built from them.
HeadlessBackend::HeadlessBackend(HeadlessOptions options)
    : options_(std::move(options)),
      modeIndex_(screenMode(options_.screenMode) ? options_.screenMode : kDefaultScreenMode),
      screen_(modeOrDefault(modeIndex_)),
      presented_(modeOrDefault(modeIndex_)),
      clock_(options_.startClock % kHundredthsPerDay) {}

void HeadlessBackend::queueEvent(const Event& event) {
  Pending p;
  p.command.kind = ScriptCommand::Kind::Deliver;
  p.command.event = event;
  queue_.push_back(p);
}

void HeadlessBackend::queuePortByte(std::uint8_t byte) {
  Pending p;
  p.command.kind = ScriptCommand::Kind::PortByte;
  p.command.portByte = byte;
  queue_.push_back(p);
}

// Nothing is queued unless the whole text parses. Commands go behind those already waiting, so
// several scripts run one after another.
bool HeadlessBackend::loadScript(std::string_view text) {
  ScriptParse parse = parseScript(text);
  if (!parse.ok()) {
    error_ = "script line " + std::to_string(parse.errorLine) + ": " + parse.error;
    return false;
  }
  for (ScriptCommand& c : parse.commands) {
    Pending p;
    p.command = std::move(c);
    queue_.push_back(std::move(p));
  }
  scriptLoaded_ = true;
  return true;
}

bool HeadlessBackend::loadScriptFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    error_ = "cannot open the script " + path.string();
    return false;
  }
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad()) {
    error_ = "cannot read the script " + path.string();
    return false;
  }
  if (!loadScript(text.str())) {
    error_ = path.string() + ": " + error_;
    return false;
  }
  return true;
}

void HeadlessBackend::advanceClock(std::uint32_t hundredths) {
  // The sum is formed in 64 bits so that it cannot wrap before the modulus; one step past the
  // day's last hundredth gives 0.
  clock_ = static_cast<std::uint32_t>((std::uint64_t{clock_} + hundredths) % kHundredthsPerDay);
}

std::uint32_t HeadlessBackend::clock() {
  return options_.virtualClock ? clock_ : localTimeOfDay();
}

// Anything drawn since the last present() is not in the picture.
bool HeadlessBackend::saveSnapshot(const std::filesystem::path& path) {
  return writePng(presented_, path, &error_);
}

bool HeadlessBackend::setScreenMode(int index) {
  const auto mode = screenMode(index);
  if (!mode) {
    error_ = "there is no screen mode " + std::to_string(index);
    return false;
  }
  if (options_.unavailableModes.count(index) != 0) {
    error_ = "screen mode " + std::to_string(index) + " cannot be opened";
    return false;
  }
  // Both checks come before any change, so a refused mode leaves the screen as it was. The old
  // size is read before the canvases are replaced, because the pointer keeps its relative place: x
  // = 320 on a width of 640 becomes 400 on 800.
  const Point old = mouse_;
  const int oldWidth = screen_.width();
  const int oldHeight = screen_.height();
  screen_ = Canvas(*mode);
  presented_ = Canvas(*mode);
  modeIndex_ = index;
  mouse_ = {std::clamp(old.x * mode->width / oldWidth, 0, mode->width - 1),
            std::clamp(old.y * mode->height / oldHeight, 0, mode->height - 1)};
  return true;
}

void HeadlessBackend::present() {
  presented_ = screen_;
  ++presentCount_;
}

void HeadlessBackend::setMousePosition(int x, int y) {
  mouse_ = {std::clamp(x, 0, screen_.width() - 1), std::clamp(y, 0, screen_.height() - 1)};
}

void HeadlessBackend::deliverPortByte(std::uint8_t byte) {
  // The shift state follows the modifier keys' make and break codes.
  const bool isBreak = (byte & port_byte::kBreakBit) != 0;
  std::uint8_t bit = 0;
  // Masking off the break bit lets one case serve press and release: 170 becomes 42 and clears the
  // left Shift bit. For other keys bit stays 0 and the state does not change.
  switch (byte & 0x7F) {
    case port_byte::kLeftShiftMake:
      bit = shift::kLeftShift;
      break;
    case port_byte::kRightShiftMake:
      bit = shift::kRightShift;
      break;
    case 0x1D:
      bit = shift::kCtrl;
      break;
    case 0x38:
      bit = shift::kAlt;
      break;
    default:
      break;
  }
  shiftState_ = static_cast<std::uint8_t>(isBreak ? shiftState_ & ~bit : shiftState_ | bit);
  // The hook gets every byte, modifier or not, after shiftState_ has taken it into account.
  if (hook_) hook_(byte);
}

void HeadlessBackend::noteEvent(const Event& event) {
  if (event.kind == EventKind::MouseDown || event.kind == EventKind::MouseUp ||
      event.kind == EventKind::MouseMove) {
    setMousePosition(event.mouse.x, event.mouse.y);
    buttons_ = event.mouse.buttons;
  }
}

bool HeadlessBackend::pollEvent(Event& event) {
  while (!queue_.empty()) {
    // This refers into the queue, so whatever is needed after pop_front must be copied out first.
    Pending& p = queue_.front();
    switch (p.command.kind) {
      case ScriptCommand::Kind::PortByte: {
        const std::uint8_t byte = p.command.portByte;
        queue_.pop_front();
        deliverPortByte(byte);
        continue;
      }
      case ScriptCommand::Kind::Deliver:
        event = p.command.event;
        if (event.kind == EventKind::MouseDown || event.kind == EventKind::MouseUp ||
            event.kind == EventKind::MouseMove) {
          // The state is taken at delivery, so a Shift byte queued before a click counts for that
          // click.
          event.mouse.shiftState = shiftState_;
        }
        queue_.pop_front();
        noteEvent(event);
        return true;
      case ScriptCommand::Kind::WaitIdle:
        // The first poll to reach this entry returns empty, giving the caller one idle turn; the
        // next poll removes it and goes on.
        if (!p.started) {
          p.started = true;
          return false;
        }
        queue_.pop_front();
        continue;
      case ScriptCommand::Kind::WaitTime:
        if (options_.virtualClock) {
          // One hundredth per empty poll, so that the idle work of the loop
          // sees the time pass step by step.
          if (p.waited < p.command.hundredths) {
            // A wait of 3 gives three empty polls, and the fourth moves on to the next entry; a
            // wait of 0 gives none.
            ++p.waited;
            advanceClock(1);
            return false;
          }
        } else {
          const auto now = std::chrono::steady_clock::now();
          // The deadline runs from the first poll that reaches the wait, not from when the script
          // was loaded.
          if (!p.started) {
            p.started = true;
            p.deadline = now + std::chrono::milliseconds(10 * p.command.hundredths);
            return false;
          }
          if (now < p.deadline) return false;
        }
        queue_.pop_front();
        continue;
      case ScriptCommand::Kind::Snapshot: {
        const ScriptCommand command = p.command;
        queue_.pop_front();
        // A failed snapshot is recorded with its script line, and the script carries on.
        if (!saveSnapshot(command.file)) {
          scriptFailures_.push_back("script line " + std::to_string(command.line) + ": " +
                                    error_);
        }
        continue;
      }
      case ScriptCommand::Kind::Quit:
        queue_.pop_front();
        event = Event{};
        event.kind = EventKind::Quit;
        // Entries behind this one stay queued, so later polls can still deliver them.
        event.closeRequest = true;
        return true;
    }
  }
  // Reached only when the queue is empty. quitSent_ limits this Quit to one, and its closeRequest
  // stays false because no scripted input follows.
  if (scriptLoaded_ && options_.quitWhenScriptEnds && !quitSent_) {
    quitSent_ = true;
    event = Event{};
    event.kind = EventKind::Quit;
    return true;
  }
  return false;
}

void HeadlessBackend::waitEvent(int hundredths) {
  // With the machine's clock a scripted wait passes in real time; sleep a
  // little rather than spin. A virtual clock never waits.
  if (options_.virtualClock || hundredths <= 0) return;
  // The minimum caps the sleep at 10 ms however long a wait was asked for, so the caller soon
  // polls again.
  std::this_thread::sleep_for(std::chrono::milliseconds(10 * std::min(hundredths, 1)));
}

}  // namespace velmo
