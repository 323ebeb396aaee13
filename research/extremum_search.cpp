/*
 * Scans the node lists for the best value on one axis and writes the node found as a text. The
 * report shows the node's value on every axis, not just the one searched, so the whole point can
 * be read from it.
 */
#include "research/extremum_search.h"

#include "model/core/cp866.h"
#include "model/core/format_real.h"
#include "research/plot_text.h"

namespace velmo {

const ResultNode* FindExtremum(const ResearchState& research, int axis, bool maximum, bool visibleOnly) {
  const auto a = AxisSlot(axis);
  const ResultNode* found = nullptr;
  float best = 0;
  // The running best starts from the first candidate: a first node outside
  // the slice could otherwise hold a value that no candidate reaches.
  auto scan = [&](const NodeList& list, bool inSliceOnly) {
    for (const ResultNode* n = list.head; n; n = n->Next) {
      // Only computed nodes are compared; the others are passed over before their value is read.
      if (n->State != kNodeComputed) continue;
      if (inSliceOnly && !research.InSlice(*n, false)) continue;
      const float v = n->Value[a];
      // Equality replaces the earlier node: for a maximum over 3, 5, 5 the second 5 is returned.
      if (!found || (maximum ? v >= best : v <= best)) {
        best = v;
        found = n;
      }
    }
  };
  scan(research.PlacedNodes, visibleOnly);
  // The best value carries over from the first scan, so a new node must match or beat the best
  // placed one.
  if (!visibleOnly) scan(research.NewNodes, false);
  return found;
}

std::string ExtremumReport(const ResearchState& research, const ResultNode& node, int axis,
                           bool maximum, bool visibleOnly, const std::string& modelName) {
  const ResearchRecord& r = research.record();
  const std::string crlf = "\r\n";
  std::string text = utf8ToCp866("Исследование ") + modelName + crlf;
  text += utf8ToCp866(maximum ? "Найти max:" : "Найти min:") + Trimmed(r.AxisName[AxisSlot(axis)]);
  if (visibleOnly) text += utf8ToCp866(" на видимой области");
  text += utf8ToCp866("  - задача решена:") + crlf + crlf;
  for (int i = 1; i <= r.axisCount(); ++i) {
    text += Trimmed(r.AxisName[AxisSlot(i)]) + " = " + FormatReal(node.Value[AxisSlot(i)], 0, 0, 0) + crlf;
  }
  text += crlf + utf8ToCp866("Нажмите <ESC>, и VELMO попробует показать вам найденную точку на сетке") + crlf;
  return text;
}

}  // namespace velmo
