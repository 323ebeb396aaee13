/*
 * Reads a file into bounded lines and expands a line into coloured cells. expandViewerLine does
 * the decoding for drawing, for measuring and for finding the colour at a given line, so the three
 * agree on tabs and codes.
 */
#include "ui/toolkit/text_viewer_lines.h"

#include <algorithm>
#include <istream>

#include "model/core/memory_budget.h"

namespace velmo {

std::vector<ViewerCell> expandViewerLine(const std::string& line, bool colourCodes,
                                         std::uint8_t normalColour, std::uint8_t& colour) {
  std::vector<ViewerCell> cells;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (colourCodes && c == '\0') {
      // A code at the very end of a line has no colour byte: it changes nothing.
      if (i + 1 < line.size()) {
        // The code and its colour byte make no cell: bytes 0, 12, 'a' give a single 'a' in colour
        // 12.
        const auto code = static_cast<std::uint8_t>(line[++i]);
        colour = code == 0 ? normalColour : code;
      }
      continue;
    }
    if (c == '\t') {
      // A tab adds at least one cell: with a width of 2, both 2 and 3 cells grow to 4.
      const std::size_t next = (cells.size() / kViewerTabWidth + 1) * kViewerTabWidth;
      cells.resize(next, ViewerCell{' ', colour});
      continue;
    }
    cells.push_back(ViewerCell{c, colour});
  }
  return cells;
}

std::uint8_t colourAfterLines(const std::vector<std::string>& lines, std::size_t count,
                              std::uint8_t normalColour) {
  std::uint8_t colour = normalColour;
  count = std::min(count, lines.size());
  // The cells are thrown away; the call is made for the colour it leaves behind.
  for (std::size_t i = 0; i < count; ++i) expandViewerLine(lines[i], true, normalColour, colour);
  return colour;
}

int expandedWidth(const std::string& line, bool colourCodes) {
  std::uint8_t colour = 0;
  return static_cast<int>(expandViewerLine(line, colourCodes, 0, colour).size());
}

ViewerText readViewerLines(std::istream& in, bool colourCodes, MemoryBudget* memory) {
  ViewerText text;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // The cut counts bytes before expansion, so a line of 255 tabs still becomes 510 columns wide.
    if (line.size() > static_cast<std::size_t>(kViewerLineLength)) line.resize(kViewerLineLength);
    // What a line costs: its characters and its slot.
    const auto cost = static_cast<std::int64_t>(line.size() + sizeof(std::string));
    if (memory && !memory->take(cost)) break;
    text.charged += cost;
    text.longest = std::max(text.longest, expandedWidth(line, colourCodes));
    // The move comes last because the cost and the width are read from line.
    text.lines.push_back(std::move(line));
  }
  return text;
}

}  // namespace velmo
