#pragma once
// A running model keeps the program alive: after every loop iteration the
// engine has the application handle whatever the user did meanwhile (the
// screen shows the graphs as they grow), and the idle work (status line,
// menus greyed for the run, indicator) goes on a few times a second.

#include <cstdint>
#include <optional>

#include "engine/run_events.h"

namespace velmo {

class TProgram;

class ProgramRunEvents : public RunEvents {
 public:
  explicit ProgramRunEvents(TProgram& program) : program_(program) {}

  HandledEvent handleNextEvent() override;

 private:
  void refreshIdle();

  TProgram& program_;
  std::optional<std::uint32_t> lastIdle_;
};

}  // namespace velmo
