#pragma once
// How a running model lets the application breathe. After every recorded
// loop iteration the engine asks the application to fetch and handle its
// pending events one by one, and stops the run when the user asked for it.

#include <cstdint>

namespace velmo {

// What became of one event after the application handled it.
struct HandledEvent {
  bool empty = true;                // there was no pending event
  bool stillCommand = false;        // it is still a command event after handling
  std::uint16_t command = 0;        // its command, when stillCommand
  std::uint16_t modalEndState = 0;  // the application's modal end state afterwards
};

class RunEvents {
 public:
  static constexpr std::uint16_t cmQuit = 1;
  static constexpr std::uint16_t cmStop = 116;

  virtual ~RunEvents() = default;
  // Fetches the next pending event and handles it as any other event.
  virtual HandledEvent handleNextEvent() = 0;
};

// True when a handled event asks the run to stop.
inline bool eventStopsRun(const HandledEvent& event) {
  if (event.modalEndState == RunEvents::cmQuit) return true;
  if (!event.stillCommand) return false;
  const std::uint16_t low = event.command & 0xff;
  return low == RunEvents::cmQuit || low == RunEvents::cmStop;
}

}  // namespace velmo
