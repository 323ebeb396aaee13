#pragma once
// velmo --batch on a model with a RESEARCH statement: the research round
// run to its end as the idle steps would, on several threads, the result
// file written next to the model, one summary line.

#include <atomic>
#include <functional>
#include <memory>
#include <string>

#include "graphs/graph_table.h"

namespace velmo {

class ResearchState;
class ResearchPort;
class NodeBatches;

// The port of a research without a window: nothing drawn or asked, the
// clock the time of day (so that a long round saves itself every 1000 s).
std::unique_ptr<ResearchPort> MakeBatchResearchPort();

struct BatchResearchOptions {
  std::string modelFile;
  std::string tempDir;
  bool table = false;  // also MODEL.RSH.txt
  bool csv = false;    // also MODEL.RSH.csv
  bool utf8 = false;   // the text table in UTF-8
  int jobs = 0;        // threads; 0: every core
  bool progress = false;
  int pngWidth = 0;  // with a height: also MODEL.RSH.png, the plot as the window shows it
  int pngHeight = 0;
  // Set (from a signal handler, say) to end the round early: the nodes
  // computed so far are saved and the exit code is 1.
  const std::atomic<bool>* stop = nullptr;
  // --max-time: after so many seconds (0: no limit) the round stops, the
  // nodes computed so far are saved and written as at the round's end, and
  // the exit code is 0; the next run continues from the file.
  double maxSeconds = 0;
  // Where the nodes are computed when not on threads of this process (the
  // other ranks of an MPI job); `jobs` is then not used.
  NodeBatches* batches = nullptr;
  // Saves the result file again and again while the round goes on, so
  // that a job ended from outside loses little: whenever ten times as long
  // as the last save took, and at least a second, has passed.
  bool keepSaved = false;
  // Told of the state after every batch of nodes, on the calling thread.
  std::function<void(const ResearchState&)> onProgress;
};

// Whether a research continues from its result file: when not `fresh` and
// the file is not older than the model, as Load Model decides (an outdated
// one is not asked about here: the research starts anew).
bool ContinueResearch(const std::string& modelFile, const std::string& tempDir, bool fresh);

// Computes the research (already made by the first compile pass) to the
// end of its round. The exit code: 0, or 1 after a message on standard
// error.
int RunBatchResearch(ResearchState& state, const BatchResearchOptions& options);

// The research plane as the window shows it after the round, with the
// isolines of every criterion, into a PNG of width x height. False with
// `error` set when it could not be written.
bool WriteResearchPicture(ResearchState& state, int width, int height, const std::string& path,
                          std::string& error);

// The tab-separated table of a research: a header of the axis names and
// "state", then one node a line, ordered by the parameters (the first one
// slowest); in code page 866 or UTF-8, or as comma-separated values with
// the same header and lines. False with `error` set when the file could
// not be written.
bool WriteResearchTable(const ResearchState& state, const std::string& path, std::string& error,
                        TableFormat format = TableFormat::Text);

}  // namespace velmo
