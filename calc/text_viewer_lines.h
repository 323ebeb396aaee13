#pragma once
// How the text viewer turns a line of its file into coloured character
// cells: a tab moves on to the next multiple of the tab width, and, in files
// with colour codes, a code 0 followed by a colour byte switches the colour
// (a colour byte 0 goes back to the view's normal colour). The colour in
// force carries over from line to line.

#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

inline constexpr int kViewerTabWidth = 2;

struct ViewerCell {
  char ch = ' ';
  std::uint8_t colour = 0;
  friend bool operator==(const ViewerCell&, const ViewerCell&) = default;
};

// `colour` is the colour in force before the line and is left at the one in
// force after it.
std::vector<ViewerCell> expandViewerLine(const std::string& line, bool colourCodes,
                                         std::uint8_t normalColour, std::uint8_t& colour);

// The colour in force after the first `count` lines.
std::uint8_t colourAfterLines(const std::vector<std::string>& lines, std::size_t count,
                              std::uint8_t normalColour);

// The number of columns a line takes once expanded.
int expandedWidth(const std::string& line, bool colourCodes);

}  // namespace velmo
