#pragma once
// The import of raw series: a file of single-precision numbers holding the
// number of curves, a mode code, and then records of a time and one value per
// curve.

#include <string>

#include "graphs/graph_file.h"

namespace velmo {

class MemoryBudget;

// Mode codes of the import format.
inline constexpr int kImportTime = 8;
inline constexpr int kImportTrack = 7;
inline constexpr int kImportIzometr = 6;
inline constexpr int kImportMaxCurves = 10;

// request is the graph file name as given: "/M:" (or "/m:") and the file
// name (which may hold directories). Codes: 0, 1
// (no name or cannot open), 2 (curve count or mode code out of range), 3
// (memory), 5 (the request is not /M).
GraphLoadResult ImportGraph(MemoryBudget& budget, const std::string& request);

// "/" followed by one letter and ":" (or nothing): absolute file names
// start with "/" too, so the colon is what tells a request from a path.
bool IsImportRequest(const std::string& name);

// The file name inside an import request; empty when the request is not /M.
std::string ImportFileName(const std::string& request);

// The name an imported graph is saved under: the file's name up to its first
// "." with ".grf" appended (the directory stays).
std::string ImportedGraphFile(const std::string& fileName);

}  // namespace velmo
