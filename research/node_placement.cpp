// Placing a computed node: into the order of the curves when a shown axis
// is a criterion, into the triangulation when both shown axes are
// parameters.

#include <cmath>

#include "research/research_state.h"

namespace velmo {

namespace {

// -1 when a is smaller than b beyond the tolerance, 1 when larger, else 0.
int compareParameter(const ResearchRecord& r, const ResultNode& a, const ResultNode& b, int i) {
  const auto k = static_cast<std::size_t>(i);
  const float difference = a.Value[k] - b.Value[k];
  if (std::fabs(difference) <= 0.001f * r.Step[k]) return 0;
  return difference < 0 ? -1 : 1;
}

// s precedes q: smaller at the first key that differs, the keys being the
// parameters from the highest other than the shown one down to 1, then
// the shown one.
bool precedes(const ResearchRecord& r, const ResultNode& s, const ResultNode& q, int shown) {
  for (int i = r.ParamCount; i >= 1; --i) {
    if (i == shown) continue;
    const int c = compareParameter(r, s, q, i);
    if (c != 0) return c < 0;
  }
  return compareParameter(r, s, q, shown) < 0;
}

}  // namespace

void ResearchState::PlaceNode(ResultNode* q) {
  if (!q->placeable()) return;
  const bool plane = record_.isParameter(record_.AxisX) && record_.isParameter(record_.AxisY);
  if (plane) {
    placeInTriangulation(q);
  } else {
    placeOnCurve(q);
  }
}

void ResearchState::placeOnCurve(ResultNode* q) {
  const int shown = record_.isParameter(record_.AxisX) ? record_.AxisX : record_.AxisY;
  // A pending triangulation reads the placed nodes in the order they came.
  buildTriangulation();
  if (!NewNodes.remove(q)) return;
  ResultNode* before = nullptr;
  ResultNode* s = PlacedNodes.head;
  while (s && !precedes(record_, *s, *q, shown)) {
    before = s;
    s = s->Next;
  }
  q->Next = s;
  (before ? before->Next : PlacedNodes.head) = q;
}

}  // namespace velmo
