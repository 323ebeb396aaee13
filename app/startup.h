#pragma once
// The start-up steps that come before any window: directories and options,
// the working directory, the help file's name and the configuration file.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/start_options.h"

namespace velmo {

struct StartPlan {
  AppState state;
  bool configInvalid = false;           // a configuration file exists but is not valid
  std::vector<std::string> filesToOpen; // full names for editor windows, in order
};

// Makes the working directory current; when that fails, says so on the
// console and waits for Enter before the program goes on where it is.
void enterWorkDir(const std::string& workDir, std::ostream& console, std::istream& keyboard);

// `homeDir` ends in the separator. Reads VELMO.CFG from the working
// directory, else from homeDir.
StartPlan planStart(const std::vector<std::string>& arguments, const std::string& homeDir,
                    const EnvironmentLookup& environment, std::ostream& console,
                    std::istream& keyboard);

}  // namespace velmo
