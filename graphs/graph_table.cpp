#include "graphs/graph_table.h"

#include <algorithm>

#include "model/core/cp866.h"
#include "model/core/csv_table.h"
#include "model/core/format_real.h"
#include "model/core/safe_file_write.h"

namespace velmo {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kField = kTableFieldWidth;
// Rows go to the file in pieces of about this size.
constexpr std::size_t kChunkBytes = std::size_t{1} << 18;

char* writeField(char* out, float value) {
  return IsMissingValue(value) ? std::fill_n(out, kField, ' ') : WriteTableField(out, value);
}

// A data line: one field per curve, after the time in Time mode, and CR LF.
std::size_t rowWidth(const TGraphView& view) {
  const std::size_t fields = static_cast<std::size_t>(view.store.N()) + (view.OrderMode == kOrderTime ? 1 : 0);
  return fields * kField + 2;
}

// Writes the data line of block k, rowWidth() characters, at `out`.
char* writeRow(const TGraphView& view, RecordIndex k, char* out) {
  if (view.OrderMode == kOrderTime) out = writeField(out, view.BlockTime(k));
  for (const float v : view.store.Record(k)) out = writeField(out, v);
  *out++ = '\r';
  *out++ = '\n';
  return out;
}

// The data lines straight into the file, many rows a write. They are
// plain ASCII (digits, blanks, '-', '.', 'e'), the same in code page 866
// and in UTF-8.
void writeTableRows(const TGraphView& view, SafeFileWriter& file) {
  const std::size_t width = rowWidth(view);
  std::string chunk(std::max<std::size_t>(1, kChunkBytes / width) * width, ' ');
  char* const begin = chunk.data();
  char* at = begin;
  for (RecordIndex k = view.SampleList(); k != kNoRecord; k = view.store.Next(k)) {
    at = writeRow(view, k, at);
    if (at == begin + chunk.size()) {
      file.write(begin, chunk.size());
      at = begin;
    }
  }
  file.write(begin, static_cast<std::size_t>(at - begin));
}

}  // namespace

std::string GraphTableHeader(const TGraphView& view) {
  const bool time = view.OrderMode == kOrderTime;
  std::string text = view.GraphTitle() + kLineEnd;
  if (time) text += std::string("       T") + kLineEnd;
  // A curve without a legend leaves the indent where it was.
  int indent = time ? 22 : 6;
  for (int i = 0; i < view.CurveCount; ++i) {
    const std::string& legend = view.CurveLegend(i);
    if (!legend.empty()) {
      text += std::string(static_cast<std::size_t>(indent) + 1, ' ') + legend;
      indent += kField;
    }
    text += kLineEnd;
  }
  return text;
}

std::string GraphTableRow(const TGraphView& view, RecordIndex k) {
  std::string text(rowWidth(view), ' ');
  writeRow(view, k, text.data());
  return text;
}

std::string GraphCsvHeader(const TGraphView& view) {
  std::vector<std::string> fields;
  if (view.OrderMode == kOrderTime) fields.push_back("T");
  for (int i = 0; i < view.CurveCount; ++i) fields.push_back(csvText(view.CurveLegend(i)));
  return csvLine(fields);
}

std::string GraphCsvRow(const TGraphView& view, RecordIndex k) {
  std::vector<std::string> fields;
  if (view.OrderMode == kOrderTime) fields.push_back(csvNumber(view.BlockTime(k)));
  for (const float v : view.store.Record(k)) {
    fields.push_back(IsMissingValue(v) ? std::string() : csvNumber(v));
  }
  return csvLine(fields);
}

bool WriteGraphTable(const TGraphView& view, const std::filesystem::path& fileName, TableFormat format) {
  SafeFileWriter file(fileName);
  if (!file.open()) return false;
  if (format == TableFormat::Csv) {
    file.write(GraphCsvHeader(view));
    for (RecordIndex k = view.SampleList(); k != kNoRecord; k = view.store.Next(k)) file.write(GraphCsvRow(view, k));
  } else {
    // The text table is code page 866 inside; only the header holds other
    // than ASCII characters.
    const std::string header = GraphTableHeader(view);
    file.write(format == TableFormat::TextUtf8 ? cp866ToUtf8(header) : header);
    writeTableRows(view, file);
  }
  return file.commit();
}

TextPair TableFileDialogTitle() { return TextPair::fromUtf8("Write to text file?", "Текстовый файл для таблицы?"); }

TextPair CsvFileDialogTitle() { return TextPair::fromUtf8("Write to CSV file?", "Файл CSV для таблицы?"); }

TextPair TableWriteFailedText(const std::string& fileName) {
  TextPair text = TextPair::fromUtf8("Cannot write the file ", "Ошибка записи в файл ");
  text.english += fileName;
  text.russian += fileName;
  return text;
}

}  // namespace velmo
