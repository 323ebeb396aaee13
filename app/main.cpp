// The program's entry: a long option chooses a mode; without one the
// interactive program starts. Each mode lives in its own file; adding one is
// a row in kModes.
#include <cstdio>
#include <cstring>

#include "app/batch_command.h"
#include "app/calc_command.h"
#include "app/freq_command.h"
#include "app/interactive.h"
#include "app/print_test_command.h"
#include "app/script_mode.h"
#include "app/start_options.h"
#include "app/version.h"

namespace {

struct Mode {
  const char* option;  // found anywhere on the command line
  const char* usage;
  int (*run)(int argc, char** argv);
};

int runVersion(int, char**);
int runHelp(int, char**);

constexpr Mode kModes[] = {
    {"--version", "velmo --version", runVersion},
    {"--help", "velmo --help", runHelp},
    {"--batch", velmo::kBatchUsage, velmo::runBatchCommand},
    {"--calc", "velmo --calc \"EXPRESSION\"", velmo::runCalcCommand},
    {"--freq",
     "velmo --freq --num \"b0,b1,...\" --den \"a0,a1,...\" [--from W0] [--to W1] [--kind 0|1|2] [--png WxH] --out FILE",
     velmo::runFreqCommand},
    {"--print-test", "velmo --print-test [-Tdir] [-Fdir]", velmo::runPrintTestCommand},
    {"--headless", velmo::kScriptModeUsage, velmo::runScriptMode},
};

int runVersion(int, char**) {
  std::printf("%s %s\n", velmo::programName(), velmo::programVersion());
  return 0;
}

int runHelp(int, char**) {
  std::printf("usage: velmo [-Tdir] [-Fdir] [-W2K] [FILE ...]   the interactive program\n");
  for (const Mode& mode : kModes) std::printf("       %s\n", mode.usage);
  std::printf("%s", velmo::kOptionRuleHelp);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  for (const Mode& mode : kModes) {
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], mode.option) == 0) return mode.run(argc, argv);
    }
  }
  return velmo::runInteractive(argc, argv);
}
