#pragma once
// Tables as comma-separated values for spreadsheets and scripts: UTF-8
// text, one line per row ended by CR LF, '.' as the decimal point whatever
// the locale, an empty field for a missing value, and a field that holds a
// comma, a quote or a line break written between quotes (quotes doubled).
//
// A writer builds each line with csvLine() from fields made by csvText()
// and csvNumber(), and writes the lines through a SafeFileWriter.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

// A text field from code page 866, converted to UTF-8 and quoted when needed.
std::string csvText(std::string_view cp866);
// The shortest decimal form that reads back as the same number
// ("0.1", "-2.5e-07", "1500"); an empty field for a value that is not
// finite. A missing value is an empty field too (std::string()).
std::string csvNumber(float value);
std::string csvNumber(double value);
// The fields joined by commas, with the line end.
std::string csvLine(const std::vector<std::string>& fields);

}  // namespace velmo
