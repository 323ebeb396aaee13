#pragma once
// velmo --print-test: sends the bit-image byte stream of a test pattern to
// the printer device of the configuration (VELMO.CFG in the working
// directory, else in the program's), with its printer type, width and
// placement, for checking a printer.

namespace velmo {

// 0 when the pattern was printed; 1 on printer trouble (reported on
// standard error, no retry); 2 for bad usage.
int runPrintTestCommand(int argc, char** argv);

}  // namespace velmo
