/*
 * Runs the interactive program on a headless backend whose events come from a script file. The
 * command line is split into the script's name and the remaining arguments, planStart turns those
 * into a start plan, and the plan's screen mode sets up the backend before runProgram starts the
 * session. Errors up to that point return 2, while script failures are collected by the backend
 * and printed after the session.
 */
#include "app/script_mode.h"

#include <iostream>
#include <string>
#include <vector>

#include "app/environment.h"
#include "app/interactive.h"
#include "app/main_app.h"
#include "app/mode_command_line.h"
#include "ui/platform/headless_backend.h"

namespace velmo {

namespace {

const std::string kUsage = std::string("usage: ") + kScriptModeUsage + "\n";

}  // namespace

int runScriptMode(int argc, char** argv) {
  std::string scriptFile;
  std::vector<std::string> arguments;
  static constexpr LongOption kOptions[] = {{"--script", true}};
  for (const CommandLineItem& item :
       parseModeCommandLine(commandArguments(argc, argv), "--headless", kOptions)) {
    switch (item.kind) {
      case CommandLineItem::Kind::Argument:
        arguments.emplace_back(item.text);
        break;
      case CommandLineItem::Kind::UnknownOption:
        std::cerr << "velmo: unknown option " << item.text << "\n" << kUsage;
        return 2;
      case CommandLineItem::Kind::MissingValue:
        std::cerr << "velmo: --script needs a file\n" << kUsage;
        return 2;
      case CommandLineItem::Kind::Option:
        // When --script is given more than once, the last file counts.
        scriptFile = item.value;
        break;
    }
  }
  // Catches a missing option as well as an empty file name.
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
  // Loaded before the program starts, so a bad script ends the mode without a session.
  if (!backend.loadScriptFile(scriptFile)) {
    std::cerr << "velmo: " << scriptFile << ": " << backend.error() << "\n";
    return 2;
  }
  MemoryBudget memory;
  // The application is told to end with its input, to match quitWhenScriptEnds on the backend.
  runProgram(backend, plan, memory, std::cout, [](TMainApp& app) { app.setEndWhenInputEnds(true); });
  for (const std::string& failure : backend.scriptFailures()) {
    std::cerr << "velmo: " << failure << "\n";
  }
  return backend.scriptFailures().empty() ? 0 : 1;
}

}  // namespace velmo
