#pragma once
// velmo --headless --script FILE [options and files as for the program]:
// the interactive program without a window, on the events of a script,
// which can save pictures of the screen on the way. The program ends when
// the script has run out.

namespace velmo {

// The mode's command line, as `velmo --help` and the mode's own complaints
// show it: the options of the interactive program are all taken.
inline constexpr const char* kScriptModeUsage = "velmo --headless --script FILE [-Tdir] [-Fdir] [-W2K] [FILE ...]";

// 0 when the session ended and every picture was written; 1 when a picture
// could not be written; 2 for a bad command line or a script that does not
// load.
int runScriptMode(int argc, char** argv);

}  // namespace velmo
