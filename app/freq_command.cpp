/*
 * Runs the batch frequency analysis as one chain: read the options, check the settings, record the
 * points into the view's store, save that view as a graph file and, if asked, draw the same view
 * as a picture. The first step that fails has its message printed and ends the chain with exit
 * code 1.
 */
#include "app/freq_command.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/console_text.h"
#include "app/freq_command_line.h"
#include "app/graph_picture.h"
#include "freq/freq_graph.h"
#include "freq/freq_recording.h"
#include "graphs/graph_file.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"

namespace velmo {
namespace {

// A message of the program (code page 866, with markup) on the console.
void printError(std::string_view cp866Message) {
  std::fprintf(stderr, "velmo: %s\n", consoleText(cp866Message).c_str());
}

}  // namespace

int runFreqCommand(int argc, char** argv) {
  // Skips the program name, and yields an empty list when argc is 0.
  const std::vector<std::string_view> args(argv + (argc > 0 ? 1 : 0), argv + argc);
  const FreqCommandLineResult parsed = parseFreqCommandLine(args);
  if (!parsed.ok) {
    // Parse errors are UTF-8 already and must not go through printError, which converts from code
    // page 866.
    std::fprintf(stderr, "velmo: %s\n", parsed.error.c_str());
    return 1;
  }
  const FreqSettings& settings = parsed.line.settings;
  if (const auto refusal = checkFreqSettings(settings)) {
    printError(*refusal);
    return 1;
  }
  MemoryBudget budget;
  auto view = makeFreqGraphView(budget, settings.Characteristic);
  if (!recordFrequencyCharacteristics(settings, view->store)) {
    // The literal is converted to code page 866 first because printError expects that and converts
    // it back.
    printError(utf8ToCp866("Мало памяти для графика"));
    return 1;
  }
  const GraphSaveResult saved = SaveGraph(*view, parsed.line.outPath);
  if (!saved.Ok) {
    printError(saved.Message);
    return 1;
  }
  std::printf("%d points written to %s\n", static_cast<int>(view->store.SampleCount()),
              parsed.line.outPath.c_str());
  // A width of 0 means no picture was asked for. The graph file is already written here and stays
  // when the picture fails, though the exit code is then 1. writeGraphPicture prints its own
  // failure.
  if (parsed.line.pngWidth > 0 &&
      !writeGraphPicture(*view, parsed.line.outPath + ".png", parsed.line.pngWidth, parsed.line.pngHeight)) {
    return 1;
  }
  return 0;
}

}  // namespace velmo
