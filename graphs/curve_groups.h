#pragma once
// Curve groups: the visible curves taken one at a time (Time), in pairs
// (Track: horizontal, vertical) or in triples (Izometr, Acsonometr:
// horizontal, vertical, depth), each group with its drawing colour and the
// number shown for it in the legend and on its mark label.

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "graphs/graph_view.h"

namespace velmo {

// The order mode the drawing follows: 0, 1 and 2 as they are; Acsonometr
// and the fifth mode that graph files may carry are drawn as Acsonometr.
std::uint8_t DrawnOrder(std::uint8_t orderMode);
// 1, 2 or 3 curves per group.
int GroupSize(std::uint8_t orderMode);

// The colour of group r: 15 for the first, one lower for each further one.
inline std::uint8_t GroupColour(int ordinal) { return static_cast<std::uint8_t>((15 - ordinal) & 15); }

struct CurveGroup {
  std::array<int, 3> Curves{};  // curve numbers from 0, the first Size used
  int Size = 1;
  int Ordinal = 0;  // counts the groups from 0
  int First() const { return Curves[0]; }
  int Second() const { return Curves[Size > 1 ? 1 : 0]; }
  int Last() const { return Curves[static_cast<std::size_t>(Size - 1)]; }
  std::uint8_t Colour() const { return GroupColour(Ordinal); }
};

// The digit of 16 - colour: "1" for colour 15, …, "9", then "A" … "G".
char CurveNumber(std::uint8_t colour);

// Hides the last visible curves until their number is a multiple of the
// group size.
void TrimCurveGroups(TGraphView& view);
std::vector<CurveGroup> CurveGroups(const TGraphView& view);
int VisibleCurveCount(const TGraphView& view);

// A value that is drawn and takes part in mark placement: recorded and
// finite (a missing value is a NaN pattern).
inline bool IsDrawnValue(float v) { return v - v == 0.0f; }
// Every value of the group is there to be drawn.
bool GroupPresent(const CurveGroup& group, std::span<const float> record);

}  // namespace velmo
