/*
 * Builds the StartPlan in a fixed order: options, working directory, then configuration. The
 * options come first because the directories they name decide where the configuration file is
 * looked for. The outcome of reading it then decides whether the command line's files are passed
 * on.
 */
#include "app/startup.h"

#include <filesystem>
#include <istream>
#include <limits>
#include <ostream>
#include <system_error>

#include "app/config_file.h"
#include "app/data_files.h"

namespace velmo {

void enterWorkDir(const std::string& workDir, std::ostream& console, std::istream& keyboard) {
  std::error_code error;
  // The error_code overload reports failure through `error` instead of throwing, so start-up can
  // go on.
  std::filesystem::current_path(workDir, error);
  if (!error) return;
  console << "Error-W-Cannot change directory to: " << workDir << "\n"
          << "press ENTER to continue..." << std::endl;
  // Discards the whole typed line with its newline, however long; end of input also ends the wait.
  keyboard.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
}

StartPlan planStart(const std::vector<std::string>& arguments, const std::string& homeDir,
                    const EnvironmentLookup& environment, std::ostream& console,
                    std::istream& keyboard) {
  StartPlan plan;
  AppState& state = plan.state;
  state.homeDir = homeDir;
  StartOptions options = parseStartOptions(arguments, homeDir, environment);
  state.tempDir = options.tempDir;
  state.workDir = options.workDir;
  state.w2k = options.w2k;
  if (!state.workDir.empty()) enterWorkDir(state.workDir, console, keyboard);
  state.helpFileName = findDataFile(homeDir, "vhelp.hlp");
  // Set before the configuration is applied; assigned later, it would overwrite a language taken
  // from there.
  state.language = Language::Russian;

  state.configFile = findConfigFile(state.workDir, state.homeDir);
  plan.configInvalid = applyConfigAtStart(state, readConfigFile(state.workDir, state.homeDir));
  // An invalid configuration leaves the command line's files unopened: the
  // user first sees what is wrong with the setup.
  if (!plan.configInvalid) {
    for (const std::string& name : options.fileNames) {
      plan.filesToOpen.push_back(commandLineFilePath(state.workDir, name));
    }
  }
  return plan;
}

}  // namespace velmo
