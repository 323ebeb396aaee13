#pragma once
// The recorded series of a graph as a plain text table, one row per sample
// block: code page 866, lines ended by CR LF, every number in a
// 16-character field (7 significant digits), blanks for a missing value.

#include <filesystem>
#include <string>

#include "graphs/graph_view.h"
#include "model/core/text_pair.h"

namespace velmo {

// The title line, the "T" line of a time graph and one legend line per
// curve, each with its CR LF.
std::string GraphTableHeader(const TGraphView& view);
// The data line of block k with its CR LF.
std::string GraphTableRow(const TGraphView& view, RecordIndex k);

// Writes the table to a temporary beside the file and renames it over the
// file only when every line was written; false (the old file intact) when
// writing failed.
bool WriteGraphTable(const TGraphView& view, const std::filesystem::path& fileName);

// The texts of the export's dialog and its boxes.
TextPair TableFileDialogTitle();
TextPair TableWriteFailedText(const std::string& fileName);

}  // namespace velmo
