// The grid arithmetic of a research: grid values and tolerances, slice
// membership, refinement, range changes, axis rescaling and the re-sort.

#include <algorithm>
#include <cmath>

#include "graphs/nice_scale.h"
#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"
#include "research/research_state.h"

namespace velmo {

namespace {

constexpr float kSameValue = 0.001f;  // of a step: two values are one grid value

// Magnitudes below 1e-7, zero among them, are not normalised and keep the factor 1.
float scaleFactor(float v) {
  if (v < 1e-7f) return 1;
  return NormalizeScale(v, 1, 10).Factor;
}

std::string tooManyDivisions(const ResearchPort* port) {
  return "\x03" + PortText(port, "Too many divisions!", "Слишком много делений!") + "\r\x03" +
         PortText(port, "Change the step or the range of the parameters!", "Измените шаг или диапазон параметров!");
}

}  // namespace

// Grid value j is the start with the step added j - 1 times in single precision, not start + (j -
// 1) * step, which may round differently. Though const, a call fills gridCache_.
float ResearchState::GridValue(int i, int j) const {
  const auto a = static_cast<std::size_t>(i);
  const float start = record_.RangeMin[a];
  const float step = record_.Step[a];
  // A j of 1 or less gives the start itself; an axis that is not a parameter is summed without the
  // cache.
  if (j <= 1 || i < 1 || i > kMaxResearchParams) {
    float x = start;
    for (int k = 1; k < j; ++k) x = x + step;
    return x;
  }
  // The sums are kept, so that a sweep does not add up every value anew.
  GridValues& cache = gridCache_[a];
  // A changed start or step makes the kept sums useless. Written as negated equality, the test
  // also rebuilds when either is not a number. The list restarts with value 1 and grows only as
  // far as asked.
  if (cache.values.empty() || !(cache.start == start) || !(cache.step == step)) {
    cache.start = start;
    cache.step = step;
    cache.values.assign(1, start);
  }
  const auto wanted = static_cast<std::size_t>(std::min(j, kNodeMaskSize + 1));
  while (cache.values.size() < wanted) cache.values.push_back(cache.values.back() + step);
  float x = cache.values[wanted - 1];
  // Values past the cached length are added up from the last cached one on every call.
  for (int k = kNodeMaskSize + 1; k < j; ++k) x = x + step;
  return x;
}

// Returns the 1-based index of the grid value within a thousandth of a step of `value`, or 0 when
// there is none. The division only gives a guess: from 0 with step 0.5, the value 1.5 gives 3 + 1
// = 4, and GridValue then confirms it or a neighbour.
int ResearchState::GridIndexOf(int i, float value) const {
  const auto a = static_cast<std::size_t>(i);
  const float step = record_.Step[a];
  const int count = record_.NodeCount[a];
  const float tolerance = kSameValue * step;
  const double guess = step > 0 ? std::nearbyint((double(value) - record_.RangeMin[a]) / step) + 1 : 1;
  // Negated so that a guess that is not a number is refused too, before the cast to int. One place
  // beyond either end is let through because its neighbour may still match.
  if (!(guess >= 0 && guess <= count + 1)) return 0;
  const int centre = static_cast<int>(guess);
  // The grid values are sums in single precision: look beside the guess too.
  for (int j = std::max(1, centre - 1); j <= std::min(count, centre + 1); ++j) {
    if (std::fabs(value - GridValue(i, j)) < tolerance) return j;
  }
  return 0;
}

// A node is in the slice when each parameter not shown lies on a grid value ticked for it. The
// view limits of the shown axes count only while a zone is viewed and the caller does not ignore
// them.
bool ResearchState::InSlice(const ResultNode& node, bool ignoreView) const {
  const int x = record_.AxisX;
  const int y = record_.AxisY;
  if (!ignoreView && record_.ZoneView != 0) {
    for (int axis : {x, y}) {
      const auto a = static_cast<std::size_t>(axis);
      const float v = node.Value[a];
      if (v < record_.ViewMin[a] || v > record_.ViewMax[a]) return false;
    }
  }
  for (int i = 1; i <= record_.ParamCount; ++i) {
    if (i == x || i == y) continue;
    const int j = GridIndexOf(i, node.Value[static_cast<std::size_t>(i)]);
    // NodeMask is indexed by grid value and holds one bit per parameter: parameter 3 at its 4th
    // value is bit 1 << 2 of NodeMask[4].
    if (j == 0 || !(record_.NodeMask[static_cast<std::size_t>(j)] & (1u << (i - 1)))) return false;
  }
  return true;
}

bool ResearchState::IsAtCurrentNode(const ResultNode& node) const {
  for (int i = 1; i <= record_.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    // The tolerance here is a tenth of the step, much wider than kSameValue.
    if (std::fabs(node.Value[a] - record_.Current[a]) * 10 > record_.Step[a]) return false;
  }
  return true;
}

// Positive n halves the step n times, negative n undoes that; at most one of the loops runs. The
// range keeps its ends: 5 nodes become 9, then 17, and index 3 becomes 5, then 9, the same place
// on the finer grid.
void ResearchState::Refine(int i, int n) {
  if (!record_.isParameter(i)) return;
  const auto a = static_cast<std::size_t>(i);
  for (int k = 0; k < n; ++k) {
    record_.Step[a] /= 2;
    record_.NodeCount[a] = static_cast<std::int16_t>(2 * record_.NodeCount[a] - 1);
    record_.NodeIndex[a] = static_cast<std::int16_t>(2 * record_.NodeIndex[a] - 1);
  }
  for (int k = 0; k < -n; ++k) {
    record_.Step[a] *= 2;
    record_.NodeCount[a] = static_cast<std::int16_t>((record_.NodeCount[a] + 1) / 2);
    // An index between two coarse nodes goes to the lower one: both 3 and 4 become 2.
    record_.NodeIndex[a] = static_cast<std::int16_t>((record_.NodeIndex[a] + 1) / 2);
  }
  Modified = true;
  // The index keys are counted in grid steps, so a new step makes the old ones wrong.
  ReindexNodes();
}

// Takes back a temporary refinement by refining with the negated levels, then sets every parameter
// to its last node. Without an active refinement nothing changes, the node indices included.
void ResearchState::EndRefinement() {
  if (record_.RefineActive == 0) return;
  record_.RefineActive = 0;
  if (record_.RefineParamA != 0) Refine(record_.RefineParamA, -record_.RefineLevelA);
  record_.RefineParamA = record_.RefineLevelA = 0;
  if (record_.RefineParamB != 0) Refine(record_.RefineParamB, -record_.RefineLevelB);
  record_.RefineParamB = record_.RefineLevelB = 0;
  for (int i = 1; i <= kMaxResearchParams; ++i) {
    record_.NodeIndex[static_cast<std::size_t>(i)] = record_.NodeCount[static_cast<std::size_t>(i)];
  }
}

// Compares factor times the node count, a little more than the grid would really have: 5 nodes at
// level 2 count as 20, though Refine makes 17. Only reports; the grid is left alone.
bool ResearchState::RefineAllowed(int level) {
  const long factor = 1L << std::clamp(level, 0, 4);
  bool allowed = true;
  for (int axis : {record_.AxisX, record_.AxisY}) {
    if (factor * record_.gridCount(axis) > kNodeMaskSize) allowed = false;
  }
  if (!allowed && port_) port_->showError(tooManyDivisions(port_));
  return allowed;
}

void ResearchState::RefineChosen(int i, int level, bool both) {
  // First, so that the counts checked and refined below are those of the plain grid and two
  // temporary refinements do not pile up.
  EndRefinement();
  const long factor = 1L << std::clamp(level, 0, 4);
  // Whatever parameter is refined must keep within the value lists.
  for (int axis : both ? std::vector<int>{record_.AxisX, record_.AxisY} : std::vector<int>{i}) {
    // The exact count Refine will reach: 5 nodes at level 2 give 4 * 4 + 1 = 17. Both axes are
    // checked before either is refined, so a refusal leaves no half-done change.
    if (record_.isParameter(axis) && factor * (record_.gridCount(axis) - 1) + 1 > kNodeMaskSize) {
      if (port_) port_->showError(tooManyDivisions(port_));
      return;
    }
  }
  const bool temporary = record_.Status != rsFinished;
  if (both) {
    Refine(record_.AxisX, level);
    Refine(record_.AxisY, level);
  } else {
    Refine(i, level);
  }
  // In a finished research the refinement is permanent; otherwise it is recorded below for
  // EndRefinement to undo.
  if (!temporary) return;
  record_.RefineActive = 1;
  record_.RefineParamA = static_cast<std::uint8_t>(both ? record_.AxisX : i);
  record_.RefineLevelA = static_cast<std::uint8_t>(level);
  if (both) {
    record_.RefineParamB = static_cast<std::uint8_t>(record_.AxisY);
    record_.RefineLevelB = static_cast<std::uint8_t>(level);
  }
  // A shown criterion is not refined and so is not undone either.
  if (!record_.isParameter(record_.RefineParamA)) record_.RefineParamA = record_.RefineLevelA = 0;
  if (!record_.isParameter(record_.RefineParamB)) record_.RefineParamB = record_.RefineLevelB = 0;
}

// Rounds the view limits of an axis in place and returns whether they moved. An empty view is left
// as it is and only gets a label scale if it has none.
bool ResearchState::RescaleAxis(int i) {
  const auto a = static_cast<std::size_t>(i);
  float& low = record_.ViewMin[a];
  float& high = record_.ViewMax[a];
  if (!(high > low)) {
    if (record_.LabelScale[a] == 0) record_.LabelScale[a] = 1;
    return false;
  }
  // Copied because NiceScale writes through the references low and high.
  const float oldLow = low;
  const float oldHigh = high;
  float step = 0;
  int divisions = 0;
  NiceScale(std::clamp(record_.gridCount(i) - 1, 1, 5), 10, high, low, step, divisions);
  record_.Divisions[a] = static_cast<std::int16_t>(divisions);
  // One scale serves the whole axis, the larger of those of its two ends.
  record_.LabelScale[a] = std::max(scaleFactor(std::fabs(low)), scaleFactor(std::fabs(high)));
  return low != oldLow || high != oldHigh;
}

// Clearing ZoneView also switches off the view test in InSlice.
void ResearchState::ResetViewToRanges() {
  for (int i = 1; i <= kMaxResearchAxes; ++i) {
    const auto a = static_cast<std::size_t>(i);
    record_.ZoneMin[a] = record_.ViewMin[a] = record_.RangeMin[a];
    record_.ZoneMax[a] = record_.ViewMax[a] = record_.RangeMax[a];
  }
  record_.ZoneSelected = 0;
  record_.ZoneView = 0;
}

void ResearchState::changeRange(int i, bool upper) {
  LastSave = now();
  if (record_.ZoneView == 1 || !record_.isParameter(i)) return;
  const auto a = static_cast<std::size_t>(i);
  float& rangeMin = record_.RangeMin[a];
  float& rangeMax = record_.RangeMax[a];
  const float step = record_.Step[a];
  std::int16_t& count = record_.NodeCount[a];

  float high = rangeMax, low = rangeMin, niceStep = 0;
  int divisions = 0;
  NiceScale(std::clamp(count - 1, 1, 5), 10, high, low, niceStep, divisions);
  // The value offered to the user lies one rounded division outside the present bound.
  float value = upper ? rangeMax + niceStep : rangeMin - niceStep;
  const std::string label = TrimName(record_.AxisName[a]) + (upper ? " max" : " min");
  // Without a port the method ends here, so port_ is not null in the branches below.
  if (!port_ || !port_->askRangeValue(PortText(port_, "Change the range?", "Изменить диапазон?"), label, value)) return;
  // Written so that a value that is not a number is refused as well.
  if (!(std::fabs(value) <= 1e36f)) return;
  if (upper ? !(value > rangeMin) : !(value < rangeMax)) return;

  const float tolerance = kSameValue * step;
  const bool widening = upper ? value >= rangeMax : value <= rangeMin;
  if (widening) {
    // The values the new bound adds, counted before any is taken.
    float bound = upper ? rangeMax : rangeMin;
    long added = 0;
    // Moves the bound outwards in whole steps until it reaches the value: from 10 with step 2, a
    // wish of 13 tries 12 and stops at 14, with two values added. The limit in the condition ends
    // the loop early for a far value.
    do {
      bound = upper ? bound + step : bound - step;
      ++added;
    } while ((upper ? value - tolerance >= bound : value + tolerance <= bound) &&
             count + added <= kNodeMaskSize);
    if (count + added > kNodeMaskSize) {
      port_->showError(tooManyDivisions(port_));
      return;
    }
    (upper ? rangeMax : rangeMin) = bound;
    count = static_cast<std::int16_t>(count + added);
  } else {
    if (!port_->confirm("\x03" + PortText(port_, "Delete the points outside?", "Удалить лишние точки?"))) return;
    // Moves the bound inwards in whole steps until it no longer lies beyond the value: from 10
    // with step 2, a wish of 7 passes 8 and stops at 6. At least one grid value remains.
    do {
      if (upper) {
        rangeMax -= step;
      } else {
        rangeMin += step;
      }
      --count;
    } while ((upper ? value + tolerance <= rangeMax : value - tolerance >= rangeMin) && count > 1);
    // Gathered first, because deleting during the walk would break the Next chain it follows.
    std::vector<ResultNode*> outside;
    for (ResultNode* list : {NewNodes.head, PlacedNodes.head}) {
      for (ResultNode* n = list; n; n = n->Next) {
        const float v = n->Value[a];
        if (upper ? v > rangeMax + tolerance : v < rangeMin - tolerance) outside.push_back(n);
      }
    }
    // Triangles point to their corner nodes, so they must go before the nodes do.
    RemoveAllTriangles();
    for (ResultNode* n : outside) DeleteNode(n);
    for (int k = 1; k <= kMaxResearchAxes; ++k) {
      record_.Current[static_cast<std::size_t>(k)] = record_.RangeMin[static_cast<std::size_t>(k)];
    }
    // Index 1 matches the Current values just set to the lower bounds.
    for (int k = 1; k <= kMaxResearchParams; ++k) record_.NodeIndex[static_cast<std::size_t>(k)] = 1;
  }
  // A moved lower bound shifts the grid position of every node.
  ReindexNodes();
  record_.ViewMin[a] = rangeMin;
  record_.ViewMax[a] = rangeMax;
  RescaleAxis(i);
  // Narrowing removed the triangles and perhaps nodes, so the order is built anew; widening leaves
  // the placed nodes valid.
  if (!widening) Resort();
  if (record_.Status != rsSimulating) {
    record_.Status = rsWaiting;
    RestartSweeps();
  }
  if (port_) port_->redrawView();
  Modified = true;
  LastSave = now();
}

// Rebuilds the placement from nothing: all placed nodes go back to NewNodes, then are placed for
// the axes now shown. The view returns to the full ranges and a temporary refinement ends.
void ResearchState::Resort() {
  PlaceDeferredNodes();
  if (port_) port_->showWait("\x03" + PortText(port_, "Sorting the results of the research...", "Идет сортировка результатов исследования..."));
  RemoveAllTriangles();
  while (ResultNode* n = PlacedNodes.head) {
    PlacedNodes.unlink(n, nullptr);
    NewNodes.push(n);
  }
  // Links left from the old ring would otherwise be followed in the new one.
  for (ResultNode* n = NewNodes.head; n; n = n->Next) n->Link = nullptr;
  const bool plane = record_.ParamCount >= record_.AxisX && record_.ParamCount >= record_.AxisY;
  if (plane) {
    for (ResultNode* n = NewNodes.head; n; n = n->Next) {
      // The view is ignored because it is reset to the ranges below. For the triangulation only
      // the first suitable node is handed over here.
      if (n->placeable() && InSlice(*n, true)) {
        PlaceNode(n);
        break;
      }
    }
  } else {
    for (ResultNode* n = NewNodes.head; n;) {
      // Read before PlaceNode, which moves n to the other list and rewrites its Next.
      ResultNode* next = n->Next;
      PlaceNode(n);
      n = next;
    }
  }
  if (port_) port_->hideWait();
  ResetViewToRanges();
  EndRefinement();
  // Last, since it rounds the limits that ResetViewToRanges has just set and uses the node counts
  // that EndRefinement may have changed.
  for (int i = 1; i <= axisCount(); ++i) RescaleAxis(i);
}

}  // namespace velmo
