#pragma once
// velmo --batch: compiles and runs a model exactly as the Run command does,
// without a window, and writes every graph to its graph file.

namespace velmo {

// The exit code: 0 success, 1 a compile or run error (reported as
// "FILE:LINE:COLUMN: message" on standard error), 2 bad usage.
int runBatchCommand(int argc, char** argv);

}  // namespace velmo
