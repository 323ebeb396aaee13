/*
 * Takes the program from its command line to its exit report. runInteractive plans the start,
 * opens a window backend and hands both to runProgram, which builds the application, runs its
 * event loop and compares the free memory before and after.
 */
#include "app/interactive.h"

#include <iostream>

#include "app/environment.h"
#include "app/main_app.h"
#include "app/memory_report.h"
#include "app/model_commands.h"
#include "ui/platform/backend_factory.h"

namespace velmo {

int runProgram(Backend& backend, const StartPlan& plan, MemoryBudget& memory,
               std::ostream& console, const std::function<void(TMainApp&)>& setUp) {
  AppState state = plan.state;
  state.startMemory = memory.freeBytes();
  {
    // The inner block makes the application and its commands give back their memory before the
    // report below measures it. The commands refer to `app` and are declared after it, so they are
    // destroyed first.
    TMainApp app(backend, state, memory);
    ModelCommands modelCommands(app);
    if (setUp) setUp(app);
    app.start(plan.configInvalid, plan.filesToOpen);
    app.run();
  }
  console << memoryReport(state.startMemory, memory.freeBytes()) << std::flush;
  return 0;
}

int runInteractive(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  // Planned before the backend exists, because the screen mode for the window comes out of the
  // plan.
  StartPlan plan =
      planStart(arguments, programDirectory(argv[0]), environmentValue, std::cout, std::cin);
  MemoryBudget memory;
  BackendOptions options;
  options.kind = BackendKind::Window;
  options.screenMode = plan.state.screenModeIndex;
  std::string error;
  std::unique_ptr<Backend> backend = createBackend(options, &error);
  if (!backend) {
    std::cerr << "velmo: cannot open the window: " << error << "\n";
    return 1;
  }
  return runProgram(*backend, plan, memory, std::cout);
}

}  // namespace velmo
