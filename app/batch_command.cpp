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
#include "app/batch_research.h"
#include "app/console_text.h"
#include "app/mpi_batch.h"
#include "app/environment.h"
#include "app/graph_picture.h"
#include "app/interrupt_signals.h"
#include "app/load_files.h"
#include "app/memory_size.h"
#include "app/mode_command_line.h"
#include "engine/model_runner.h"
#include "app/start_options.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "graphs/graph_file.h"
#include "graphs/graph_table.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "print/pcx_file.h"
#include "research/research_host.h"
#include "research/result_file.h"
#include "ui/platform/canvas.h"
#include "ui/platform/png_image.h"
#include "ui/platform/system_memory.h"

namespace velmo {

namespace {

const std::string kUsageText = std::string("usage: ") + kBatchUsage + "\n";
const char* const kUsage = kUsageText.c_str();

struct BatchOptions {
  std::string modelFile;
  std::string tempDir;
  bool table = false;
  bool pcx = false;
  bool csv = false;
  bool utf8 = false;  // the listing and the text tables in UTF-8
  int pngWidth = 0;  // 0: no pictures
  int pngHeight = 0;
  int jobs = 0;        // research threads; 0: every core
  bool fresh = false;  // a research starts anew instead of continuing its file
  bool mpi = false;    // the research's nodes computed by the ranks of an MPI job
  BatchLimits limits;
  std::optional<std::int64_t> memory;  // --memory; else the environment or the default
};

// A thread count between 1 and 1024.
bool parseJobs(const std::string& text, int& jobs) {
  char rest = 0;
  return std::sscanf(text.c_str(), "%d%c", &jobs, &rest) == 1 && jobs >= 1 && jobs <= 1024;
}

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

// What an option's value must be, for the message about a bad one.
const char* valueWanted(std::string_view option) {
  if (option == "--png") return "a size such as 640x480";
  if (option == "--jobs") return "a number of threads";
  if (option == "--max-time") return "a number of seconds above 0 (at most a year)";
  if (option == "--max-steps") return "a whole number of steps above 0";
  return "a memory size such as 512M or 2G (1M to 1024G)";
}

// One listed option into the options; false when its value is not usable.
bool takeOption(const CommandLineItem& item, BatchOptions& options) {
  const std::string value(item.value);
  if (item.text == "--table") {
    options.table = true;
  } else if (item.text == "--pcx") {
    options.pcx = true;
  } else if (item.text == "--csv") {
    options.csv = true;
  } else if (item.text == "--utf8") {
    options.utf8 = true;
  } else if (item.text == "--fresh") {
    options.fresh = true;
  } else if (item.text == "--mpi") {
    options.mpi = true;
  } else if (item.text == "--jobs") {
    return parseJobs(value, options.jobs);
  } else if (item.text == "--png") {
    return parsePictureSize(value, options.pngWidth, options.pngHeight);
  } else if (item.text == "--max-time") {
    const std::optional<double> seconds = parseSeconds(value);
    if (seconds) options.limits.maxSeconds = *seconds;
    return seconds.has_value();
  } else if (item.text == "--max-steps") {
    const std::optional<std::uint64_t> steps = parseSteps(value);
    if (steps) options.limits.maxSteps = *steps;
    return steps.has_value();
  } else {
    options.memory = parseMemorySize(value);
    return options.memory.has_value();
  }
  return true;
}

// False (with the usage text printed) when the command line is not usable.
bool parseBatchOptions(int argc, char** argv, BatchOptions& options) {
  static constexpr LongOption kOptions[] = {
      {"--table", false}, {"--csv", false},    {"--utf8", false},     {"--pcx", false},
      {"--png", true},    {"--jobs", true},    {"--fresh", false},    {"--mpi", false},
      {"--max-time", true}, {"--max-steps", true}, {"--memory", true}};
  std::vector<std::string> rest;
  std::set<std::string_view> seen;
  for (const CommandLineItem& item :
       parseModeCommandLine(commandArguments(argc, argv), "--batch", kOptions)) {
    switch (item.kind) {
      case CommandLineItem::Kind::Argument:
        rest.emplace_back(item.text);
        break;
      case CommandLineItem::Kind::UnknownOption:
        std::fprintf(stderr, "velmo: unknown option %s\n%s", std::string(item.text).c_str(), kUsage);
        return false;
      case CommandLineItem::Kind::MissingValue:
        std::fprintf(stderr, "velmo: %s needs %s\n%s", std::string(item.text).c_str(),
                     valueWanted(item.text), kUsage);
        return false;
      case CommandLineItem::Kind::Option:
        if (!seen.insert(item.text).second) {
          std::fprintf(stderr, "velmo: %s is given twice\n%s", std::string(item.text).c_str(), kUsage);
          return false;
        }
        if (!takeOption(item, options)) {
          std::fprintf(stderr, "velmo: %s needs %s\n%s", std::string(item.text).c_str(),
                       valueWanted(item.text), kUsage);
          return false;
        }
        break;
    }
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

// The monochrome screen print of the view (the picture's size, or 640x480)
// next to its graph file.
bool writePcxPicture(TGraphView& view, const BatchOptions& options) {
  const int width = options.pngWidth > 0 ? options.pngWidth : 640;
  const int height = options.pngWidth > 0 ? options.pngHeight : 480;
  const Canvas canvas = GraphPicture(view, width, height);
  const std::string path = view.GraphFile + ".pcx";
  std::string error;
  if (!WritePcx(ScreenArea{&canvas, 0, 0, width, height}, path, false, &error)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: PCX picture %dx%d\n", path.c_str(), width, height);
  return true;
}

// A table of the view next to its graph file: the graph file's name with
// ".txt" or ".csv" added, so the tables of GR1, GR2, ... of one model stay
// apart.
bool writeTable(const TGraphView& view, TableFormat format) {
  const std::filesystem::path path = view.GraphFile + (format == TableFormat::Csv ? ".csv" : ".txt");
  if (!WriteGraphTable(view, path, format)) {
    std::fprintf(stderr, "%s: %s\n", path.c_str(),
                 cp866ToUtf8(TableWriteFailedText(path.string()).english).c_str());
    return false;
  }
  std::printf("%s: %s\n", path.c_str(), format == TableFormat::Csv ? "csv" : "table");
  return true;
}

// Writes every graph of the run; false when any write failed.
bool writeGraphs(const BatchGraphHost& host, const BatchOptions& options) {
  bool ok = true;
  for (const auto& view : host.views()) {
    if (!view) continue;
    // A graph without a sample (the run failed before its first output)
    // leaves the graph file of an earlier run as it is.
    if (view->store.SampleCount() == 0) {
      std::printf("%s: no samples, not written\n", view->GraphFile.c_str());
      continue;
    }
    const GraphSaveResult saved = SaveGraph(*view, view->GraphFile);
    if (!saved.Ok) {
      std::fprintf(stderr, "%s: %s\n", view->GraphFile.c_str(), consoleText(saved.Message).c_str());
      ok = false;
      continue;
    }
    std::printf("%s: %d curves, %d samples\n", view->GraphFile.c_str(), int(view->CurveCount),
                int(view->store.SampleCount()));
    const TableFormat text = options.utf8 ? TableFormat::TextUtf8 : TableFormat::Text;
    if (options.table && !writeTable(*view, text)) ok = false;
    if (options.csv && !writeTable(*view, TableFormat::Csv)) ok = false;
    if (options.pngWidth > 0 &&
        !writeGraphPicture(*view, view->GraphFile + ".png", options.pngWidth, options.pngHeight)) {
      ok = false;
    }
    if (options.pcx && !writePcxPicture(*view, options)) ok = false;
  }
  return ok;
}

}  // namespace

int runBatchCommand(int argc, char** argv) {
  BatchOptions options;
  if (!parseBatchOptions(argc, argv, options)) return 2;
  std::unique_ptr<MpiJob> mpi;
  if (options.mpi) {
    mpi = startMpiJob();
    if (!mpi) {
      std::fprintf(stderr, "velmo: this build has no MPI support (--mpi)\n");
      return 2;
    }
    if (mpi->rank() != 0) return mpi->serve(options.modelFile, options.tempDir, options.jobs);
    if (!mpi->sameModelEverywhere(options.modelFile)) return 1;
  }

  const std::optional<std::int64_t> memory = batchMemory(options);
  if (!memory) return 2;

  MemoryBudget budget(*memory);
  BatchGraphHost graphs(budget);
  const std::unique_ptr<ResearchPort> port = MakeBatchResearchPort();
  ResearchHost host(&graphs, options.tempDir, port.get());
  host.setLoadResults(ContinueResearch(options.modelFile, options.tempDir, options.fresh));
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
  GraphViewSinks graphViews;  // every graph is recorded into its view
  services.outputs = &graphViews;
  if (options.utf8) runner.context().ListingEncoding = TextEncoding::Utf8;

  RunReport report;
  if (runner.prepare(options.modelFile, options.tempDir, services, report)) {
    if (ResearchState* research = host.research()) {
      // The research's nodes run on workers of their own; this model is done.
      ReleaseModelRoot(runner.context());
      if (!host.loadError().empty()) {
        std::fprintf(stderr, "%s (--fresh starts the research anew)\n", host.loadError().c_str());
        return 1;
      }
      BatchResearchOptions researchOptions;
      researchOptions.modelFile = options.modelFile;
      researchOptions.tempDir = options.tempDir;
      researchOptions.table = options.table;
      researchOptions.csv = options.csv;
      researchOptions.utf8 = options.utf8;
      researchOptions.jobs = options.jobs;
      researchOptions.progress = ::isatty(2) != 0;
      researchOptions.pngWidth = options.pngWidth;
      researchOptions.pngHeight = options.pngHeight;
      // A signal pauses the round; the nodes computed so far are saved.
      researchOptions.stop = &InterruptSignals::stopFlag();
      researchOptions.maxSeconds = options.limits.maxSeconds;
      int code = 0;
      if (!mpi) {
        code = RunBatchResearch(*research, researchOptions);
      } else {
        if (!mpi->startRanks()) return 1;
        researchOptions.batches = mpi->batches();
        researchOptions.keepSaved = true;  // mpirun may end the job under it
        code = mpi->endResearch(RunBatchResearch(*research, researchOptions), *research);
      }
      if (const int signal = InterruptSignals::received(); signal != 0) {
        std::fprintf(stderr, "velmo: %s: %s\n", options.modelFile.c_str(), InterruptSignals::describe(signal).c_str());
        return InterruptSignals::exitCode(signal);
      }
      return code;
    }
    runner.runPrepared(services, report);
  }
  progress.finish();
  if (stopCheck.reason() != BatchStopReason::None)
    std::fprintf(stderr, "velmo: %s: %s\n", options.modelFile.c_str(), stopCheck.message().c_str());
  if (!report.listingPath.empty()) std::printf("listing: %s\n", report.listingPath.c_str());
  const bool listingWritten = report.listingFailedPath.empty();
  if (!listingWritten)
    std::fprintf(stderr, "%s: %s\n", report.listingFailedPath.c_str(), "cannot write the listing");
  if (!report.ok()) {
    const bool inProtocol = report.stage == RunReport::Stage::Compile && !graphs.errorFile().empty();
    reportError(inProtocol ? graphs.errorFile() : options.modelFile, report);
  }
  const bool written = writeGraphs(graphs, options);
  // A signal, even one that came after the run, says the work was cut short.
  if (const int signal = InterruptSignals::received(); signal != 0) return InterruptSignals::exitCode(signal);
  if (!report.ok()) return 1;
  return written && listingWritten ? 0 : 1;
}

}  // namespace velmo
