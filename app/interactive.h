#pragma once
// The interactive program: start-up, the event loop until the user quits,
// and the exit report.

#include <functional>
#include <iosfwd>

#include "app/startup.h"
#include "model/core/memory_budget.h"

namespace velmo {

class Backend;
class TMainApp;

// Runs the program on a backend from a prepared start. `setUp` sees the
// application before it starts (a scripted run hands it its subsystems).
// Writes the exit report of memory not given back to `console`. Returns the
// exit code.
int runProgram(Backend& backend, const StartPlan& plan, MemoryBudget& memory,
               std::ostream& console, const std::function<void(TMainApp&)>& setUp = {});

// The whole program in an SDL2 window, from the command line.
int runInteractive(int argc, char** argv);

}  // namespace velmo
