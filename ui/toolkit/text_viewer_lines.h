#pragma once
// How the text viewer turns a line of its file into coloured character
// cells: a tab moves on to the next multiple of the tab width, and, in files
// with colour codes, a code 0 followed by a colour byte switches the colour
// (a colour byte 0 goes back to the view's normal colour). The colour in
// force carries over from line to line.

#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

namespace velmo {

class MemoryBudget;

inline constexpr int kViewerTabWidth = 2;
inline constexpr int kViewerLineLength = 255;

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

// The lines of a text file as the viewer keeps them: without their CR LF or
// LF ends, at most 255 characters each (the rest of a longer line is not
// shown), each charged to `memory` (may be null: no limit). Reading stops
// early when memory refuses a line, keeping what was read.
struct ViewerText {
  std::vector<std::string> lines;
  int longest = 0;            // columns of the widest line once expanded
  std::int64_t charged = 0;   // what was taken from `memory`
};
ViewerText readViewerLines(std::istream& in, bool colourCodes, MemoryBudget* memory);

}  // namespace velmo
