#pragma once
// The frequency analysis command: the dialog, then a graph window "$.$$$"
// that fills point by point, redrawn at most every 5 seconds while it
// computes and in full at the end.

#include <string>

#include "freq/freq_settings.h"

namespace velmo {

class MemoryBudget;
class TGraphWindow;
class TProgram;

// `settings` is the application's record, which keeps the values last
// entered; `generatedDir` is the directory for generated files (empty: the
// current directory) with its trailing separator. Returns the new graph
// window, or null when the dialog was cancelled.
TGraphWindow* RunFrequencyAnalysis(TProgram& program, FreqSettings& settings, MemoryBudget& memory,
                                   const std::string& generatedDir);

// Computes the characteristics into an open graph window, showing them
// while it computes. False when memory ran out (what was computed stays).
bool computeIntoWindow(TProgram& program, TGraphWindow& window, const FreqSettings& settings);

}  // namespace velmo
