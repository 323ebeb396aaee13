#pragma once
// What the graph view's commands change, apart from the dialogs that ask
// for it: the five radio-button settings with their rules, and the values
// of the properties dialog.

#include <optional>
#include <string>
#include <vector>

#include "graphs/graph_view.h"

namespace velmo {

inline constexpr int cmGraphScaling = 200;
inline constexpr int cmGraphOrder = 201;
inline constexpr int cmGraphAxes = 203;
inline constexpr int cmGraphProperties = 206;
inline constexpr int cmGraphWriteText = 210;
inline constexpr int cmGraphLegend = 211;
inline constexpr int cmGraphAxesScale = 212;
inline constexpr int cmGraphWriteCsv = 213;
inline constexpr int cmMarks = 10005;

// Help contexts: the property menu's items, and the graph view itself (the
// status line of graph and research windows, with F9 "Continue").
inline constexpr int hcGraph = 3;
inline constexpr int hcGraphView = 31;

// Title and items (code page 866) of the radio-button dialog of command
// 200, 201, 203, 211 or 212; none for other commands.
struct RadioSetting {
  std::string Title;
  std::vector<std::string> Items;
};
std::optional<RadioSetting> GraphRadioSetting(int command);
// The item the dialog offers first.
int CurrentRadioChoice(const TGraphView& view, int command);
// Writes the chosen item to its field; false (nothing changed) when the
// output mode needs more curves than the graph has. A change marks the
// graph modified.
bool ApplyRadioChoice(TGraphView& view, int command, int chosen);

inline constexpr int kMaxPropertyCurves = 16;

struct CurveProperties {
  bool Visible = true;
  double Scale = 0;  // as shown: the user factor, or the automatic one
  std::string Legend;
};
struct GraphProperties {
  std::string Title;
  std::vector<CurveProperties> Curves;
};
// None for a graph of more curves than the dialog has rows for.
std::optional<GraphProperties> CurrentProperties(const TGraphView& view);
// A scale that differs from the stored user factor becomes the user
// factor. Marks the graph modified.
void ApplyProperties(TGraphView& view, const GraphProperties& properties);

}  // namespace velmo
