/*
 * Runs a research round to its end without a window. RunBatchResearch prepares one worker per
 * thread, or takes the caller's batches, and hands them to RunResearchRound, which calls back as
 * the nodes are computed; that callback redraws the progress line, makes the regular saves and
 * raises the stop flag. Afterwards the final Status decides between an error exit, a stop and the
 * summary, and the result file is saved before the optional tables and picture are written beside
 * it.
 */
#include "app/batch_research.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <memory>
#include <thread>
#include <vector>

#include "app/load_files.h"
#include "app/terminal_text.h"
#include "model/core/cp866.h"
#include "model/core/csv_table.h"
#include "model/core/safe_file_write.h"
#include "research/node_worker.h"
#include "research/research_round.h"
#include "research/research_plot.h"
#include "research/research_state.h"
#include "research/result_file.h"
#include "ui/platform/png_image.h"

namespace velmo {

namespace {

// Each worker's model may grow as large as a batch run's.
constexpr std::int64_t kWorkerMemory = std::int64_t{1} << 28;

// Nothing to draw or ask; the clock is the time of day, so that the
// automatic save of a long round comes every 1000 seconds.
class BatchResearchPort : public ResearchPort {
 public:
  // Hundredths of a second since local midnight: 01:02:03.45 gives (62 * 60 + 3) * 100 + 45 =
  // 372345. A whole day stays near 8.64 million, well inside 32 bits, but the value drops back to
  // 0 at midnight.
  std::int32_t now() override {
    const std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    const auto since = std::chrono::system_clock::now().time_since_epoch();
    const auto hundredths = std::chrono::duration_cast<std::chrono::milliseconds>(since).count() / 10 % 100;
    return ((60 * local.tm_hour + local.tm_min) * 60 + local.tm_sec) * 100 + std::int32_t(hundredths);
  }
};

// "nodes done of the grid, nodes per second, time left" on a terminal.
class ResearchProgressLine {
 public:
  explicit ResearchProgressLine(bool enabled) : enabled_(enabled) {}
  ~ResearchProgressLine() { finish(); }

  // Redraws at most four times a second, however often batches end. The first call that gets
  // through only sets the baseline, so nodes already stored before it do not inflate the rate.
  // With a baseline of 100, 300 nodes after 4 s give 50 nodes/s, and a grid of 1000 leaves 700 /
  // 50 = 14 s.
  void update(const ResearchState& state) {
    if (!enabled_) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    next_ = now + std::chrono::milliseconds(250);
    if (firstCount_ < 0) {
      firstCount_ = state.StoredNodes;
      start_ = now;
    }
    // A double, because the product of the axis counts could overflow an int.
    double grid = 1;
    for (int i = 1; i <= state.record().ParamCount; ++i) grid *= state.record().gridCount(i);
    const double seconds = std::chrono::duration<double>(now - start_).count();
    const double rate = seconds > 0 ? (state.StoredNodes - firstCount_) / seconds : 0;
    const double left = rate > 0 ? std::max(0.0, grid - state.StoredNodes) / rate : 0;
    std::fprintf(stderr, "\r%d of %.0f nodes, %.1f nodes/s, %.0f s left\033[K", int(state.StoredNodes),
                 grid, rate, left);
    std::fflush(stderr);
    shown_ = true;
  }
  // Clears the line only if one was drawn, so the explicit call after the round and the later one
  // from the destructor do not disturb each other.
  void finish() {
    if (shown_) std::fputs("\r\033[K", stderr);
    shown_ = false;
  }

 private:
  bool enabled_;
  bool shown_ = false;
  int firstCount_ = -1;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now();
};

// The saves of BatchResearchOptions::keepSaved.
class RegularSaves {
 public:
  explicit RegularSaves(bool enabled) : enabled_(enabled) {}

  void update(ResearchState& state) {
    if (!enabled_ || !state.Modified) return;
    const auto now = std::chrono::steady_clock::now();
    if (now < next_) return;
    state.SaveResearch(false);
    // The round's end saves again, whatever it changed since.
    state.Modified = true;
    const auto took = std::chrono::steady_clock::now() - now;
    // Counted from the start of this save: one that took 0.5 s puts the next 5 s later, one of 20
    // ms falls under the one-second floor. Saving thus takes about a tenth of the time at most.
    // The template argument is needed because the two durations have different types.
    next_ = now + std::max<std::chrono::steady_clock::duration>(std::chrono::seconds(1), 10 * took);
  }

 private:
  bool enabled_;
  std::chrono::steady_clock::time_point next_ = std::chrono::steady_clock::now() + std::chrono::seconds(1);
};

}  // namespace

std::unique_ptr<ResearchPort> MakeBatchResearchPort() { return std::make_unique<BatchResearchPort>(); }

// Equal times still count as up to date. If either time cannot be had, the answer is no and the
// research starts anew.
bool ContinueResearch(const std::string& modelFile, const std::string& tempDir, bool fresh) {
  if (fresh) return false;
  const auto modelTime = PackedFileTime(modelFile);
  const auto resultTime = PackedFileTime(ResearchResultFile(modelFile, tempDir));
  return modelTime && resultTime && *resultTime >= *modelTime;
}

namespace {

// Nine significant digits are enough for a float to be read back as the same value.
std::string formatValue(float v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", double(v));
  return text;
}

}  // namespace

bool WriteResearchTable(const ResearchState& state, const std::string& path, std::string& error,
                        TableFormat format) {
  const ResearchRecord& r = state.record();
  // Pointers only: the nodes stay in the state's two lists, whose order the sort below does not
  // touch.
  std::vector<const ResultNode*> nodes;
  for (const ResultNode* list : {state.NewNodes.head, state.PlacedNodes.head}) {
    for (const ResultNode* n = list; n; n = n->Next) nodes.push_back(n);
  }
  // Compares the parameters in turn, the first that differs deciding: (1,5), (1,2), (0,9) become
  // (0,9), (1,2), (1,5). Nodes with equal parameters keep their list order, new ones before placed
  // ones. The axes are numbered from 1, here and in the header row.
  std::stable_sort(nodes.begin(), nodes.end(), [&r](const ResultNode* a, const ResultNode* b) {
    for (int i = 1; i <= r.ParamCount; ++i) {
      const auto k = static_cast<std::size_t>(i);
      if (a->Value[k] != b->Value[k]) return a->Value[k] < b->Value[k];
    }
    return false;
  });
  const bool csv = format == TableFormat::Csv;
  // One line of fields: tab-separated in the text table, comma-separated
  // (quoted where needed) in the CSV.
  const auto line = [csv](const std::vector<std::string>& fields) {
    if (csv) return csvLine(fields);
    std::string text;
    for (std::size_t i = 0; i < fields.size(); ++i) text += (i > 0 ? "\t" : "") + fields[i];
    return text + "\r\n";
  };
  std::vector<std::string> fields;
  for (int i = 1; i <= r.axisCount(); ++i) {
    std::string name = r.AxisName[static_cast<std::size_t>(i)];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    fields.push_back(csv ? csvText(name) : name);
  }
  fields.push_back("state");
  std::string text = line(fields);
  for (const ResultNode* n : nodes) {
    fields.clear();
    for (int i = 1; i <= r.axisCount(); ++i) {
      const float v = n->Value[static_cast<std::size_t>(i)];
      fields.push_back(csv ? csvNumber(v) : formatValue(v));
    }
    fields.push_back(std::to_string(n->State));
    text += line(fields);
  }
  // The text is put together in code page 866 and converted once as a whole; tabs and line ends
  // are ASCII and come through unchanged.
  if (format == TableFormat::TextUtf8) text = cp866ToUtf8(text);
  return writeFileSafely(path, text, &error);
}

bool WriteResearchPicture(ResearchState& state, int width, int height, const std::string& path,
                          std::string& error) {
  ResearchRecord& r = state.record();
  const std::uint16_t mask = r.IsolineMask;
  // Lends the plot a mask with one bit set for each criterion: three criteria give (1 << 3) - 1 =
  // 7. The user's own mask goes back before the file is written, so a failed write cannot leave
  // the state changed.
  r.IsolineMask = static_cast<std::uint16_t>((1u << r.CriterionCount) - 1);
  Canvas canvas(width, height);
  ResearchPlot plot(state, width, height);
  plot.Draw(canvas);
  r.IsolineMask = mask;
  return writePng(canvas, path, &error);
}

int RunBatchResearch(ResearchState& state, const BatchResearchOptions& options) {
  // With outside batches the count is 0, so the loop below prepares no workers.
  // hardware_concurrency may return 0 when it does not know, hence the floor of 1.
  const int jobs = options.batches ? 0
                 : options.jobs > 0 ? options.jobs
                                    : std::max(1, static_cast<int>(std::thread::hardware_concurrency()));
  // workers owns the objects and runners only points at them. Each lives on the heap, so the
  // pointers hold while the vector grows, and workers must outlive the round.
  std::vector<std::unique_ptr<NodeWorker>> workers;
  std::vector<NodeRunner*> runners;
  for (int w = 0; w < jobs; ++w) {
    auto worker = std::make_unique<NodeWorker>(kWorkerMemory);
    std::string message;
    if (!worker->prepare(options.modelFile, options.tempDir, state, message)) {
      const ModelContext& c = worker->model();
      std::fprintf(stderr, "%s:%d:%d: %s\n", options.modelFile.c_str(), c.ErrorLine + 1,
                   std::max<int>(c.ErrorColumn, 1), terminalText(message).c_str());
      return 1;
    }
    runners.push_back(worker.get());
    workers.push_back(std::move(worker));
  }

  state.record().Status = rsWaiting;
  state.RestartSweeps();
  state.LastSave = state.now();
  // The result file and the tables read the lists alone: without a
  // picture the triangles are left to whatever asks for them.
  state.TriangulateOnDemand(options.pngWidth <= 0 || options.pngHeight <= 0);
  ResearchProgressLine progress(options.progress);
  RegularSaves saves(options.keepSaved);
  // The round stops on a signal or, after every batch, when time is up.
  const auto started = std::chrono::steady_clock::now();
  // A null stop pointer means nobody can interrupt the round.
  const auto signalled = [&options] { return options.stop && options.stop->load(); };
  bool timeUp = false;
  // Kept apart from options.stop, which is read-only here, and from timeUp, because the exit code
  // depends on which of the two ended the round. Starting from signalled() lets a signal that came
  // while the workers were prepared take effect at once.
  std::atomic<bool> stopRound = signalled();
  const RoundProgress showProgress = [&](const ResearchState& s) {
    progress.update(s);
    saves.update(state);
    if (options.onProgress) options.onProgress(s);
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - started;
    // Looked at only between batches, so the limit can be overrun: with 10 s allowed and batches
    // of 4 s, the checks at 4 and 8 s pass and the one at 12 s stops the round.
    if (options.maxSeconds > 0 && elapsed.count() >= options.maxSeconds) timeUp = true;
    if (timeUp || signalled()) stopRound = true;
  };
  if (options.batches) {
    RunResearchRound(state, *options.batches, showProgress, &stopRound);
  } else {
    RunResearchRound(state, runners, showProgress, &stopRound);
  }
  // The progress line must go before anything is printed below; the destructor would clear it only
  // on return.
  progress.finish();

  const std::string& file = state.resultFile();
  if (state.record().Status == rsError) {
    // The nodes computed so far are kept.
    state.SaveResearch(false);
    std::fprintf(stderr, "%s: %s\n", file.c_str(), terminalText(state.lastError).c_str());
    return 1;
  }
  // A stop by the time limit falls through to the save, the summary and the tables, like a
  // finished round. If a signal came as well, the signal wins and the branch below returns 1.
  if (state.record().Status == rsPaused && timeUp && !signalled()) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%g", options.maxSeconds);
    std::fprintf(stderr, "%s: stopped after %s s (--max-time), %d nodes kept\n", file.c_str(), seconds,
                 int(state.StoredNodes));
  } else if (state.record().Status == rsPaused) {
    // Stopped from outside: what was computed is kept for the next run.
    const bool saved = !state.Modified || state.SaveResearch(false);
    std::fprintf(stderr, "%s: %s, %d nodes kept\n", file.c_str(), saved ? "stopped" : "stopped, not saved",
                 int(state.StoredNodes));
    return 1;
  }
  // Reached by a finished round and by one out of time. A failed save returns before the tables,
  // so none is written beside a result file that lacks these nodes.
  if (state.Modified && !state.SaveResearch(false)) {
    std::fprintf(stderr, "%s: %s\n", file.c_str(),
                 terminalText(utf8ToCp866("Ошибка при сохранении исследования!")).c_str());
    return 1;
  }
  int failed = 0, errorZone = 0, total = 0;
  for (const ResultNode* list : {state.NewNodes.head, state.PlacedNodes.head}) {
    for (const ResultNode* n = list; n; n = n->Next) {
      ++total;
      if (n->State == kNodeRunFailed) ++failed;
      if (n->State == kNodeErrorZone) ++errorZone;
    }
  }
  std::printf("%s: %d nodes, %d failed, %d in the error zone\n", file.c_str(), total, failed, errorZone);
  // The tables next to the result file, as a graph's next to its graph file.
  const auto writeTable = [&state, &file](TableFormat format) {
    const bool csv = format == TableFormat::Csv;
    const std::string path = file + (csv ? ".csv" : ".txt");
    std::string error;
    if (!WriteResearchTable(state, path, error, format)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return false;
    }
    std::printf("%s: %s\n", path.c_str(), csv ? "csv" : "table");
    return true;
  };
  if (options.table && !writeTable(options.utf8 ? TableFormat::TextUtf8 : TableFormat::Text)) return 1;
  if (options.csv && !writeTable(TableFormat::Csv)) return 1;
  // The same condition decided above whether triangulation was put off; the two must agree.
  if (options.pngWidth > 0 && options.pngHeight > 0) {
    const std::string path = file + ".png";
    std::string error;
    if (!WriteResearchPicture(state, options.pngWidth, options.pngHeight, path, error)) {
      std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
      return 1;
    }
    std::printf("%s: picture %dx%d\n", path.c_str(), options.pngWidth, options.pngHeight);
  }
  return 0;
}

}  // namespace velmo
