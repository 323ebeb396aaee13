#pragma once
// The recorded series of a graph as a plain text table, one row per sample
// block: code page 866, lines ended by CR LF, every number in a
// 16-character field (7 significant digits), blanks for a missing value.
// The same table can be written in UTF-8, and as comma-separated values
// for spreadsheets.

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

// The comma-separated form: a header of the time (in Time mode) and the
// legends, then one line per sample block; an empty field for a missing
// value.
std::string GraphCsvHeader(const TGraphView& view);
std::string GraphCsvRow(const TGraphView& view, RecordIndex k);

enum class TableFormat {
  Text,      // the text table in code page 866
  TextUtf8,  // the same table in UTF-8
  Csv,       // comma-separated values (UTF-8)
};

// Writes the table to a temporary beside the file and renames it over the
// file only when every line was written; false (the old file intact) when
// writing failed.
bool WriteGraphTable(const TGraphView& view, const std::filesystem::path& fileName,
                     TableFormat format = TableFormat::Text);

// The texts of the export's dialogs and its boxes.
TextPair TableFileDialogTitle();
TextPair CsvFileDialogTitle();
TextPair TableWriteFailedText(const std::string& fileName);

}  // namespace velmo
