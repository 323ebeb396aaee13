#pragma once
// Command numbers of the program. The toolkit's standard commands (1..35 and
// its broadcasts) and the graph view's come from their headers; these are
// the program's own. Only
// 0..255 can be disabled, so everything that must stay usable during a run
// lives above.

#include <cstdint>

#include "graphs/graph_commands.h"  // the graph view's: 200..212 and cmMarks
#include "ui/toolkit/commands.h"

namespace velmo {

using Command = int;

inline constexpr Command cmNew = 101;
inline constexpr Command cmVideoPage2 = 104;
inline constexpr Command cmRedraw = 105;
inline constexpr Command cmLoadGraph = 108;
inline constexpr Command cmLoadModel = 113;
inline constexpr Command cmLoadProtocol = 114;
inline constexpr Command cmRun = 115;
inline constexpr Command cmStop = 116;
inline constexpr Command cmCalculator = 117;
inline constexpr Command cmFrequency = 118;
inline constexpr Command cmPrintScreen = 123;

inline constexpr Command cmResearchTick = 10000;
inline constexpr Command cmFaq = 10006;
inline constexpr Command cmLicenseText = 10007;
inline constexpr Command cmAbout = 10008;
inline constexpr Command cmScreenMode = 10102;
inline constexpr Command cmLanguage = 10106;
inline constexpr Command cmLanguageChanged = 10107;
inline constexpr Command cmPrinterSetup = 10110;
inline constexpr Command cmSaveSetup = 10111;
inline constexpr Command cmLoadSetup = 10112;
inline constexpr Command cmKbdTranscoder = 10120;

// Help contexts that choose the status line, besides the toolkit's own
// (moving a window 1, the help viewer 2, dialogs).
inline constexpr int hcApplication = 3;
inline constexpr int hcGraphWindow = hcGraphView;  // graph and research windows
inline constexpr int hcPrinting = 4096;

}  // namespace velmo
