#include "graphs/graph_table.h"

#include "model/core/cp866.h"
#include "model/core/csv_table.h"
#include "model/core/format_real.h"
#include "model/core/safe_file_write.h"

namespace velmo {

namespace {

constexpr char kLineEnd[] = "\r\n";
constexpr int kField = 16;

void appendField(std::string& text, float value) {
  if (IsMissingValue(value)) {
    text.append(kField, ' ');
  } else {
    AppendTableField(text, value);
  }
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
  const std::span<const float> values = view.store.Record(k);
  std::string text;
  text.reserve((values.size() + 1) * kField + 2);
  if (view.OrderMode == kOrderTime) appendField(text, view.BlockTime(k));
  for (const float v : values) appendField(text, v);
  text += kLineEnd;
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
  const auto header = format == TableFormat::Csv ? GraphCsvHeader : GraphTableHeader;
  const auto row = format == TableFormat::Csv ? GraphCsvRow : GraphTableRow;
  // The text table is code page 866 inside; one byte is one character, so
  // line by line converts it whole.
  const auto encode = [format](std::string text) {
    return format == TableFormat::TextUtf8 ? cp866ToUtf8(text) : text;
  };
  SafeFileWriter file(fileName);
  if (!file.open()) return false;
  file.write(encode(header(view)));
  for (RecordIndex k = view.SampleList(); k != kNoRecord; k = view.store.Next(k)) file.write(encode(row(view, k)));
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
