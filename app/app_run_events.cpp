#include "app/app_run_events.h"

#include "ui/toolkit/program.h"

namespace velmo {

namespace {
// Hundredths of a second between two idle calls of a running model.
constexpr std::uint32_t kIdleInterval = 5;
}  // namespace

void ProgramRunEvents::refreshIdle() {
  const std::uint32_t now = program_.clock();
  // The clock wraps at midnight; a smaller reading is a new day.
  if (lastIdle_ && now >= *lastIdle_ && now - *lastIdle_ < kIdleInterval) return;
  lastIdle_ = now;
  program_.idle();
}

HandledEvent ProgramRunEvents::handleNextEvent() {
  const TEvent taken = program_.handleNextEvent();
  if (taken.what == evNothing) {
    refreshIdle();
    return {};
  }
  HandledEvent handled;
  handled.empty = false;
  handled.stillCommand = taken.what == evCommand;
  handled.command = handled.stillCommand ? static_cast<std::uint16_t>(taken.message.command) : 0;
  handled.modalEndState = static_cast<std::uint16_t>(program_.endState());
  return handled;
}

}  // namespace velmo
