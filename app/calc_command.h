#pragma once
// velmo --calc "EXPRESSION": the calculator's result line without the
// desktop.

namespace velmo {

// Prints the result text and returns 0; on an error prints "Error !", puts
// "position: N" on standard error and returns 1; bad usage returns 2.
int runCalcCommand(int argc, char** argv);

}  // namespace velmo
