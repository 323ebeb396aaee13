#pragma once
// velmo --batch: compiles and runs a model exactly as the Run command does,
// without a window, and writes every graph to its graph file.

namespace velmo {

// The mode's command line, as `velmo --help` and the mode's own complaints
// show it (after a 7-character "usage: " or its indent).
inline constexpr const char* kBatchUsage =
    "velmo --batch [--table] [--csv] [--utf8] [--png WxH] [--pcx] [-Tdir] [--jobs N] [--fresh]\n"
    "                     [--mpi] [--max-time SECONDS] [--max-steps N] [--memory SIZE] MODEL.MOD";

// The exit code: 0 success, 1 a compile or run error (reported as
// "FILE:LINE:COLUMN: message" on standard error), 2 bad usage.
int runBatchCommand(int argc, char** argv);

}  // namespace velmo
