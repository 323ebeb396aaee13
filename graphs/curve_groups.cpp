/*
 * Sorts a graph's visible curves into groups of one, two or three, as the order mode asks, and
 * numbers them for drawing. TrimCurveGroups goes first and hides the curves that cannot fill a
 * group; CurveGroups then collects the rest in curve order, and GroupPresent tests a group against
 * one record.
 */
#include "graphs/curve_groups.h"

namespace velmo {

std::uint8_t DrawnOrder(std::uint8_t orderMode) {
  return orderMode <= kOrderIzometr ? orderMode : kOrderAcsonometr;
}

int GroupSize(std::uint8_t orderMode) {
  switch (DrawnOrder(orderMode)) {
    case kOrderTime:
      return 1;
    case kOrderTrack:
      return 2;
    default:
      return 3;
  }
}

// Colour 15 gives index 1 and colour 0 gives index 16, so the digit 0 is never returned.
char CurveNumber(std::uint8_t colour) {
  constexpr char kDigits[] = "0123456789ABCDEFG";
  return kDigits[16 - (colour & 15)];
}

int VisibleCurveCount(const TGraphView& view) {
  int count = 0;
  for (int i = 0; i < view.CurveCount; ++i) count += view.Settings().CurveVisible[static_cast<std::size_t>(i)] != 0;
  return count;
}

// With 5 visible curves in triples the excess is 2 and the last two visible ones are hidden; with
// only 2 visible, both go.
void TrimCurveGroups(TGraphView& view) {
  int excess = VisibleCurveCount(view) % GroupSize(view.OrderMode);
  auto& visible = view.Settings().CurveVisible;
  for (int i = view.CurveCount - 1; i >= 0 && excess > 0; --i) {
    if (visible[static_cast<std::size_t>(i)] == 0) continue;
    visible[static_cast<std::size_t>(i)] = 0;
    --excess;
  }
}

std::vector<CurveGroup> CurveGroups(const TGraphView& view) {
  const int size = GroupSize(view.OrderMode);
  std::vector<CurveGroup> groups;
  CurveGroup group;
  group.Size = size;
  int filled = 0;
  for (int i = 0; i < view.CurveCount; ++i) {
    if (view.Settings().CurveVisible[static_cast<std::size_t>(i)] == 0) continue;
    group.Curves[static_cast<std::size_t>(filled++)] = i;
    if (filled < size) continue;
    group.Ordinal = static_cast<int>(groups.size());
    groups.push_back(group);
    filled = 0;
  }
  return groups;
}

bool GroupPresent(const CurveGroup& group, std::span<const float> record) {
  for (int c = 0; c < group.Size; ++c) {
    if (!IsDrawnValue(record[static_cast<std::size_t>(group.Curves[static_cast<std::size_t>(c)])])) return false;
  }
  return true;
}

}  // namespace velmo
