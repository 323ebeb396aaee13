#include "app/batch_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/batch_graph_host.h"
#include "app/batch_limits.h"
#include "app/batch_progress.h"
#include "app/console_text.h"
#include "app/environment.h"
#include "app/interrupt_signals.h"
#include "app/memory_size.h"
#include "app/model_runner.h"
#include "app/start_options.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "graphs/graph_draw.h"
#include "graphs/graph_file.h"
#include "graphs/graph_table.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"
#include "ui/platform/png_image.h"
#include "ui/platform/system_memory.h"

namespace velmo {

namespace {

constexpr const char* kUsage =
    "usage: velmo --batch [--table] [--png WxH] [--max-time SECONDS] [--max-steps N]\n"
    "                     [--memory SIZE] [/Tdir] MODEL.MOD\n";

struct BatchOptions {
  std::string modelFile;
  std::string tempDir;
  bool table = false;
  int pngWidth = 0;  // 0: no pictures
  int pngHeight = 0;
  BatchLimits limits;
  std::optional<std::int64_t> memory;  // --memory; else the environment or the default
};

// A positive number of seconds, at most a year.
std::optional<double> parseSeconds(const std::string& text) {
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  if (text.empty() || *end != '\0' || !(value > 0) || value > 366.0 * 86400) return std::nullopt;
  return value;
}

// A positive whole number of steps.
std::optional<std::uint64_t> parseSteps(const std::string& text) {
  if (text.empty() || text.size() > 19 || text.find_first_not_of("0123456789") != std::string::npos)
    return std::nullopt;
  const std::uint64_t value = std::stoull(text);
  if (value == 0) return std::nullopt;
  return value;
}

// Graphs of long runs are large: the batch mode allows far more than the
// interactive default, but no more than the machine can give.
std::optional<std::int64_t> batchMemory(const BatchOptions& options) {
  if (options.memory) return options.memory;
  const std::string fromEnvironment = environmentValue(kMemoryVariable);
  if (fromEnvironment.empty()) return defaultBatchMemory(systemTotalMemory());
  const std::optional<std::int64_t> size = parseMemorySize(fromEnvironment);
  if (!size) {
    std::fprintf(stderr, "velmo: %s=%s is not a memory size such as 512M or 2G (1M to 1024G)\n",
                 kMemoryVariable, fromEnvironment.c_str());
  }
  return size;
}

// "WxH" with both sides in a size a picture can have.
bool parsePictureSize(const std::string& text, int& width, int& height) {
  char separator = 0;
  char rest = 0;
  if (std::sscanf(text.c_str(), "%d%c%d%c", &width, &separator, &height, &rest) != 3) return false;
  return (separator == 'x' || separator == 'X') && width >= 64 && height >= 48 &&
         width <= 8192 && height <= 8192;
}

// False (with the usage text printed) when the command line is not usable.
bool parseBatchOptions(int argc, char** argv, BatchOptions& options) {
  std::vector<std::string> rest;
  std::set<std::string> seen;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--batch") continue;
    if (argument.rfind("--", 0) == 0 && !seen.insert(argument).second) {
      std::fprintf(stderr, "velmo: %s is given twice\n%s", argument.c_str(), kUsage);
      return false;
    }
    if (argument == "--max-time" || argument == "--max-steps" || argument == "--memory") {
      const std::string value = i + 1 < argc ? argv[i + 1] : "";
      bool ok = false;
      if (argument == "--max-time") {
        const auto seconds = parseSeconds(value);
        ok = seconds.has_value();
        if (ok) options.limits.maxSeconds = *seconds;
      } else if (argument == "--max-steps") {
        const auto steps = parseSteps(value);
        ok = steps.has_value();
        if (ok) options.limits.maxSteps = *steps;
      } else {
        options.memory = parseMemorySize(value);
        ok = options.memory.has_value();
      }
      if (!ok) {
        const char* wanted = argument == "--max-time"    ? "a number of seconds above 0 (at most a year)"
                             : argument == "--max-steps" ? "a whole number of steps above 0"
                                                         : "a memory size such as 512M or 2G (1M to 1024G)";
        std::fprintf(stderr, "velmo: %s needs %s\n%s", argument.c_str(), wanted, kUsage);
        return false;
      }
      ++i;
      continue;
    }
    if (argument == "--table") {
      options.table = true;
      continue;
    }
    if (argument == "--png") {
      if (i + 1 >= argc || !parsePictureSize(argv[i + 1], options.pngWidth, options.pngHeight)) {
        std::fprintf(stderr, "velmo: --png needs a size such as 640x480\n%s", kUsage);
        return false;
      }
      ++i;
      continue;
    }
    if (argument.rfind("--", 0) == 0) {
      std::fprintf(stderr, "velmo: unknown option %s\n%s", argument.c_str(), kUsage);
      return false;
    }
    rest.push_back(argument);
  }
  const StartOptions start =
      parseStartOptions(rest, programDirectory(argv[0]),
                        [](std::string_view name) { return environmentValue(name); });
  if (start.fileNames.size() != 1) {
    std::fprintf(stderr, "velmo: give exactly one model file\n%s", kUsage);
    return false;
  }
  options.modelFile = start.fileNames.front();
  options.tempDir = start.tempDir;
  return true;
}

// `file` is the model, or the protocol file the error was found in.
void reportError(const std::string& file, const RunReport& report) {
  std::fprintf(stderr, "%s:%d:%d: %s\n", file.c_str(), report.errorLine + 1,
               std::max(report.errorColumn, 1), consoleText(report.message).c_str());
}

// A picture of the view drawn by the same routine as its window.
bool writePicture(TGraphView& view, const BatchOptions& options) {
  Canvas canvas(options.pngWidth, options.pngHeight);
  canvas.clear();
  DrawGraph(view, canvas);
  const std::string path = view.GraphFile + ".png";
  std::string error;
  if (!writePng(canvas, path, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: picture %dx%d\n", path.c_str(), options.pngWidth, options.pngHeight);
  return true;
}

// The text table of the view next to its graph file: the graph file's name
// with ".txt" added, so the tables of GR1, GR2, ... of one model stay apart.
bool writeTable(const TGraphView& view) {
  const std::filesystem::path path = view.GraphFile + ".txt";
  if (!WriteGraphTable(view, path)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(),
                 cp866ToUtf8(TableWriteFailedText(path.string()).english).c_str());
    return false;
  }
  std::printf("%s: table\n", path.c_str());
  return true;
}

// Writes every graph of the run; false when any write failed.
bool writeGraphs(const BatchGraphHost& host, const BatchOptions& options) {
  bool ok = true;
  for (const auto& view : host.views()) {
    if (!view) continue;
    const GraphSaveResult saved = SaveGraph(*view, view->GraphFile);
    if (!saved.Ok) {
      std::fprintf(stderr, "%s: %s\n", view->GraphFile.c_str(), consoleText(saved.Message).c_str());
      ok = false;
      continue;
    }
    std::printf("%s: %d curves, %d samples\n", view->GraphFile.c_str(), int(view->CurveCount),
                int(view->store.SampleCount()));
    if (options.table && !writeTable(*view)) ok = false;
    if (options.pngWidth > 0 && !writePicture(*view, options)) ok = false;
  }
  return ok;
}

}  // namespace

int runBatchCommand(int argc, char** argv) {
  BatchOptions options;
  if (!parseBatchOptions(argc, argv, options)) return 2;

  const std::optional<std::int64_t> memory = batchMemory(options);
  if (!memory) return 2;

  MemoryBudget budget(*memory);
  BatchGraphHost host(budget);
  ModelRunner runner(budget, host);
  RandomSource random;
  BatchProgress progress(runner.context(), stderr, ::isatty(2) != 0);
  InterruptSignals signals;
  BatchStopCheck stopCheck(progress, options.limits, &InterruptSignals::received);
  ProtocolElementRunner protocols;
  RunServices services;
  services.random = &random;
  services.protocols = &protocols;
  services.events = &stopCheck;

  const RunReport report = runner.run(options.modelFile, options.tempDir, services);
  progress.finish();
  if (stopCheck.reason() != BatchStopReason::None)
    std::fprintf(stderr, "velmo: %s: %s\n", options.modelFile.c_str(), stopCheck.message().c_str());
  if (!report.listingPath.empty()) std::printf("listing: %s\n", report.listingPath.c_str());
  const bool listingWritten = report.listingFailedPath.empty();
  if (!listingWritten)
    std::fprintf(stderr, "%s: %s\n", report.listingFailedPath.c_str(), "cannot write the listing");
  if (!report.ok()) {
    const bool inProtocol = report.stage == RunReport::Stage::Compile && !host.errorFile().empty();
    reportError(inProtocol ? host.errorFile() : options.modelFile, report);
  }
  const bool written = writeGraphs(host, options);
  // A signal, even one that came after the run, says the work was cut short.
  if (const int signal = InterruptSignals::received(); signal != 0) return InterruptSignals::exitCode(signal);
  if (!report.ok()) return 1;
  return written && listingWritten ? 0 : 1;
}

}  // namespace velmo
