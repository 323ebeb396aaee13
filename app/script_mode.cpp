#include "app/script_mode.h"

#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/environment.h"
#include "app/interactive.h"
#include "app/main_app.h"
#include "ui/platform/headless_backend.h"

namespace velmo {

namespace {

constexpr const char* kUsage =
    "usage: velmo --headless --script FILE [-Tdir] [-Fdir] [-W2K] [FILE ...]\n";

}  // namespace

int runScriptMode(int argc, char** argv) {
  std::string scriptFile;
  std::vector<std::string> arguments;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--headless") continue;
    if (argument == "--script") {
      if (i + 1 >= argc) {
        std::cerr << "velmo: --script needs a file\n" << kUsage;
        return 2;
      }
      scriptFile = argv[++i];
      continue;
    }
    if (argument.rfind("--", 0) == 0) {
      std::cerr << "velmo: unknown option " << argument << "\n" << kUsage;
      return 2;
    }
    arguments.push_back(argument);
  }
  if (scriptFile.empty()) {
    std::cerr << "velmo: give a script with --script FILE\n" << kUsage;
    return 2;
  }

  StartPlan plan =
      planStart(arguments, programDirectory(argv[0]), environmentValue, std::cout, std::cin);
  HeadlessOptions options;
  options.screenMode = plan.state.screenModeIndex;
  options.quitWhenScriptEnds = true;
  HeadlessBackend backend(options);
  if (!backend.loadScriptFile(scriptFile)) {
    std::cerr << "velmo: " << scriptFile << ": " << backend.error() << "\n";
    return 2;
  }
  MemoryBudget memory;
  runProgram(backend, plan, memory, std::cout, [](TMainApp& app) { app.setEndWhenInputEnds(true); });
  for (const std::string& failure : backend.scriptFailures()) {
    std::cerr << "velmo: " << failure << "\n";
  }
  return backend.scriptFailures().empty() ? 0 : 1;
}

}  // namespace velmo
