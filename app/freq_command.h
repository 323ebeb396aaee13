#pragma once
// velmo --freq: the frequency analysis without the desktop, written as a
// graph file.

namespace velmo {

// Reads the --freq options from the command line, computes the points and
// writes the graph file. Errors go to standard error in UTF-8; the result is
// the exit code (0 written, 1 refused or failed).
int runFreqCommand(int argc, char** argv);

}  // namespace velmo
