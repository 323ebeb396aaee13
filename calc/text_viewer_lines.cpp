/*
 * Expands stored lines into the cells a viewer shows, passing the colour by reference so that each
 * line starts with the one its predecessor left. Starting further down therefore takes
 * colourAfterLines, which expands all the earlier lines just for their colour, at a cost that
 * grows with their number.
 */
#include "calc/text_viewer_lines.h"

#include <algorithm>

namespace velmo {

std::vector<ViewerCell> expandViewerLine(const std::string& line, bool colourCodes,
                                         std::uint8_t normalColour, std::uint8_t& colour) {
  std::vector<ViewerCell> cells;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (colourCodes && c == '\0') {
      // A code at the very end of a line has no colour byte: it changes nothing.
      if (i + 1 < line.size()) {
        // Taking the colour byte here keeps a colour of 9 from being read as a tab.
        const auto code = static_cast<std::uint8_t>(line[++i]);
        colour = code == 0 ? normalColour : code;
      }
      continue;
    }
    if (c == '\t') {
      // Adds at least one blank: with a width of 2, a tab after 3 cells fills up to 4, and one
      // after 4 cells up to 6.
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
  for (std::size_t i = 0; i < count; ++i) expandViewerLine(lines[i], true, normalColour, colour);
  return colour;
}

int expandedWidth(const std::string& line, bool colourCodes) {
  std::uint8_t colour = 0;
  return static_cast<int>(expandViewerLine(line, colourCodes, 0, colour).size());
}

}  // namespace velmo
