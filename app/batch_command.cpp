#include "app/batch_command.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/batch_graph_host.h"
#include "app/batch_progress.h"
#include "app/environment.h"
#include "app/graph_picture.h"
#include "app/model_runner.h"
#include "app/start_options.h"
#include "engine/protocol_elements.h"
#include "engine/random_source.h"
#include "graphs/graph_file.h"
#include "graphs/graph_table.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/png_image.h"

namespace velmo {

namespace {

constexpr const char* kUsage = "usage: velmo --batch [--table] [--png WxH] [-Tdir] MODEL.MOD\n";

// Graphs of long runs are large: the batch mode allows far more than the
// interactive default.
constexpr std::int64_t kBatchMemory = std::int64_t{1} << 30;

struct BatchOptions {
  std::string modelFile;
  std::string tempDir;
  bool table = false;
  int pngWidth = 0;  // 0: no pictures
  int pngHeight = 0;
};

// False (with the usage text printed) when the command line is not usable.
bool parseBatchOptions(int argc, char** argv, BatchOptions& options) {
  std::vector<std::string> rest;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--batch") continue;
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

// The message as a terminal shows it: UTF-8, without the highlight marks.
std::string plainMessage(const std::string& message) {
  std::string text;
  for (char c : message) {
    if (c != '~') text += c;
  }
  return cp866ToUtf8(text);
}

// `file` is the model, or the protocol file the error was found in.
void reportError(const std::string& file, const RunReport& report) {
  std::fprintf(stderr, "%s:%d:%d: %s\n", file.c_str(), report.errorLine + 1,
               std::max(report.errorColumn, 1), plainMessage(report.message).c_str());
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
    // A graph without a sample (the run failed before its first output)
    // leaves the graph file of an earlier run as it is.
    if (view->store.SampleCount() == 0) {
      std::printf("%s: no samples, not written\n", view->GraphFile.c_str());
      continue;
    }
    const GraphSaveResult saved = SaveGraph(*view, view->GraphFile);
    if (!saved.Ok) {
      std::fprintf(stderr, "%s: %s\n", view->GraphFile.c_str(), cp866ToUtf8(saved.Message).c_str());
      ok = false;
      continue;
    }
    std::printf("%s: %d curves, %d samples\n", view->GraphFile.c_str(), int(view->CurveCount),
                int(view->store.SampleCount()));
    if (options.table && !writeTable(*view)) ok = false;
    if (options.pngWidth > 0 &&
        !writeGraphPicture(*view, view->GraphFile + ".png", options.pngWidth, options.pngHeight)) {
      ok = false;
    }
  }
  return ok;
}

}  // namespace

int runBatchCommand(int argc, char** argv) {
  BatchOptions options;
  if (!parseBatchOptions(argc, argv, options)) return 2;

  MemoryBudget budget(kBatchMemory);
  BatchGraphHost host(budget);
  ModelRunner runner(budget, host);
  RandomSource random;
  BatchProgress progress(runner.context(), stderr, ::isatty(2) != 0);
  ProtocolElementRunner protocols;
  RunServices services;
  services.random = &random;
  services.protocols = &protocols;
  services.events = &progress;

  const RunReport report = runner.run(options.modelFile, options.tempDir, services);
  progress.finish();
  if (!report.listingPath.empty()) std::printf("listing: %s\n", report.listingPath.c_str());
  if (!report.ok()) {
    const bool inProtocol = report.stage == RunReport::Stage::Compile && !host.errorFile().empty();
    reportError(inProtocol ? host.errorFile() : options.modelFile, report);
  }
  const bool written = writeGraphs(host, options);
  if (!report.ok()) return 1;
  return written ? 0 : 1;
}

}  // namespace velmo
