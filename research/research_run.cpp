// The research run: the sweeps of the odometer over the grid, the skip
// test, one idle step and what a model run leaves in its node.

#include <cmath>
#include <cstdlib>
#include <limits>

#include "model/evaluator.h"
#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"
#include "research/node_names.h"
#include "research/research_state.h"

namespace velmo {

namespace {

// Finds the next parameter combination without a result, has it run and stores what comes back.
// PassCounter steers the search: positive values count sweeps down, negative ones sweep with the
// shown axes held, and 0 means nothing is left. ResearchStep goes from FindWork through the runner
// to CommitNode, which restarts the sweeps, so a round ends only after full sweeps that find
// nothing. Batches take the same path in pieces: PlanNodes searches ahead, then DropOldestPlan and
// CommitPlanned store the outcomes in plan order, and EndPlannedRound and EndPlanning close the
// round.
constexpr std::int32_t kAutosaveInterval = 100000;  // hundredths: 1000 seconds

}  // namespace

// Both times are times of day, so a negative difference means midnight has passed: from 8639900 to
// 100 gives -8639800, plus 8640000 is 200, or two seconds. Spans of a day or more lose their whole
// days.
std::int32_t ElapsedHundredths(std::int32_t now, std::int32_t then) {
  constexpr std::int32_t kDay = 24 * 60 * 60 * 100;
  const std::int32_t elapsed = now - then;
  return elapsed < 0 ? elapsed + kDay : elapsed;
}

// Sweeps come in pairs because the odometer usually stands in mid-grid: the first covers the rest
// of the grid, the second also what lay before. Read with SkipNode, 8 and 7 take enabled hidden
// values inside the zone, 6 and 5 the whole zone, 4 and 3 enabled hidden values anywhere, 2 and 1
// everything. Without hidden parameters or a criterion on a shown axis the mask has nothing to
// narrow, so 2 is enough.
void ResearchState::RestartSweeps() {
  const ResearchRecord& r = record_;
  std::int16_t passes = 2;
  if (r.ParamCount > 2 || r.AxisX > r.ParamCount || r.AxisY > r.ParamCount) passes = 4;
  if (r.ZoneSelected == 1) passes = 8;
  record_.PassCounter = passes;
}

// Works like a counter whose last parameter turns fastest: with 3 and 2 grid values, (1,2) carries
// to (2,1). A carry out of parameter 1 reaches i = 0, which ends one sweep and changes
// PassCounter.
void ResearchState::AdvanceOdometer(int i) {
  ResearchRecord& r = record_;
  if (i > 0) {
    const auto a = static_cast<std::size_t>(i);
    // Negative sweeps pass the step on to the next parameter down, so the shown axes keep their
    // values while the hidden ones change.
    if (r.PassCounter < 0 && (i == r.AxisX || i == r.AxisY)) {
      AdvanceOdometer(i - 1);
      return;
    }
    if (++r.NodeIndex[a] > r.NodeCount[a]) {
      r.NodeIndex[a] = 1;
      AdvanceOdometer(i - 1);
    }
    r.Current[a] = GridValue(i, r.NodeIndex[a]);
    return;
  }
  if (r.PassCounter < 0) {
    if (++r.PassCounter == 0) {
      // At the end of the negative sweeps Current is rebuilt from NodeIndex for every parameter,
      // including the held axes, which were not updated on the way.
      for (int k = 1; k <= r.ParamCount; ++k) {
        r.Current[static_cast<std::size_t>(k)] = GridValue(k, r.NodeIndex[static_cast<std::size_t>(k)]);
      }
    }
    return;
  }
  // The counter arrives at 4 only from 5, when the zone sweeps have run out. Unless the zone is
  // being viewed, it opens to the whole ranges and the sweeps go on over the full grid.
  if (--r.PassCounter == 4 && r.ZoneView == 0) {
    for (int k = 1; k <= kMaxResearchAxes; ++k) {
      r.ZoneMin[static_cast<std::size_t>(k)] = r.RangeMin[static_cast<std::size_t>(k)];
      r.ZoneMax[static_cast<std::size_t>(k)] = r.RangeMax[static_cast<std::size_t>(k)];
    }
    r.ZoneSelected = 0;
    EndRefinement();
    if (port_) port_->redrawView();
  }
}

bool ResearchState::SkipNode() const {
  const ResearchRecord& r = record_;
  const int pass = r.PassCounter;
  if (pass >= 5 && pass <= 8) {
    for (int axis : {r.AxisX, r.AxisY}) {
      const auto a = static_cast<std::size_t>(axis);
      if (r.Current[a] < r.ZoneMin[a] || r.Current[a] > r.ZoneMax[a]) return true;
    }
  }
  const int level = std::abs(pass);
  if (level == 3 || level == 4 || level == 7 || level == 8) {
    // Bit i-1 of NodeMask[j] enables grid value j of parameter i: parameter 3 at index 5 needs bit
    // 2 of NodeMask[5]. An index outside the mask counts as not enabled and is left to the sweeps
    // that ignore the mask.
    for (int i = 1; i <= r.ParamCount; ++i) {
      if (i == r.AxisX || i == r.AxisY) continue;
      const int j = r.NodeIndex[static_cast<std::size_t>(i)];
      if (j < 1 || j > kNodeMaskSize || !(r.NodeMask[static_cast<std::size_t>(j)] & (1u << (i - 1)))) {
        return true;
      }
    }
  }
  // Duplicates: a node within Step/10 of the odometer lands in the bucket
  // of the odometer's grid position whenever the odometer stands near a
  // grid value; anywhere else both lists are searched.
  bool nearGrid = true;
  // u is the position in steps from RangeMin: with RangeMin 10 and Step 2, 14.1 gives 2.05 and
  // counts as near, 15 gives 2.5 and does not. A Step of zero yields 0.5, which forces the full
  // search. One parameter off the grid is enough for that.
  for (int i = 1; i <= r.ParamCount && nearGrid; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const double step = r.Step[a];
    const double u = step > 0 ? (double(r.Current[a]) - r.RangeMin[a]) / step : 0.5;
    nearGrid = std::isfinite(u) && std::fabs(u - std::nearbyint(u)) < 0.35 && std::fabs(u) < 1e9;
  }
  if (nearGrid) {
    const NodeGridIndex::Key key = keyOf(r.Current.data());
    // pendingIndex_ holds nodes planned but not committed, so a later plan does not choose them
    // again.
    for (const NodeGridIndex* index : {&index_, &pendingIndex_}) {
      for (const ResultNode* n : index->at(key)) {
        if (IsAtCurrentNode(*n)) return true;
      }
    }
    return false;
  }
  // Every node of both lists, also those committed and not placed yet.
  for (const auto& n : nodes_) {
    if (IsAtCurrentNode(*n)) return true;
  }
  for (const auto& plan : pendingPlans_) {
    for (const auto& n : plan) {
      if (IsAtCurrentNode(*n)) return true;
    }
  }
  return false;
}

// An ordinary search tests the node the odometer stands on before moving, so a free one is taken
// at once. Returns false once PassCounter has reached 0.
bool ResearchState::FindWork() {
  ResearchRecord& r = record_;
  const bool negative = r.PassCounter < 0;
  if (!SingleRun) {
    while (r.PassCounter != 0 && SkipNode()) AdvanceOdometer(r.ParamCount);
  } else if (negative) {
    // Single runs move before testing, so the combination just run is not taken again straight
    // away. Only the mask is checked, since a node that already has a result may be run again for
    // its graphs.
    for (;;) {
      AdvanceOdometer(r.ParamCount);
      if (r.PassCounter == 0) break;
      bool enabled = true;
      for (int i = 1; i <= r.ParamCount && enabled; ++i) {
        if (i == r.AxisX || i == r.AxisY) continue;
        const int j = r.NodeIndex[static_cast<std::size_t>(i)];
        enabled = j >= 1 && j <= kNodeMaskSize &&
                  (r.NodeMask[static_cast<std::size_t>(j)] & (1u << (i - 1)));
      }
      if (enabled) break;
    }
  }
  return r.PassCounter != 0;
}

// PassCounter is 0 by now whichever way the search ran, so the caller passes the sign it had
// before. Negative sweeps only pause the research; the others finish it.
void ResearchState::EndRound(bool negativeAtEntry) {
  if (port_) port_->redrawView();
  if (negativeAtEntry) {
    record_.Status = rsPaused;
    if (SingleRun) {
      SingleRun = false;
      if (port_) port_->endSingleRuns();
    }
    return;
  }
  record_.Status = rsFinished;
  if (port_) port_->drawInfo();
  if (Modified) SaveResearch(false);
  if (port_) {
    port_->showInformation("\x03" + PortText(port_,
                                             "The grid is full - the research is finished. To make the "
                                             "grid finer press ~F9~!",
                                             "Сетка заполнена - исследование завершено. Для уменьшения "
                                             "шага сетки нажмите ~F9~!"));
  }
}

void ResearchState::ResearchStep(NodeRunner& runner) {
  if (port_) port_->drawInfo();
  const bool negative = record_.PassCounter < 0;
  if (!FindWork()) {
    EndRound(negative);
    return;
  }
  record_.Status = rsSimulating;
  // The criteria still hold the values of the last node; they are cleared before the marker is
  // drawn and the model runs.
  for (int i = record_.ParamCount + 1; i <= axisCount(); ++i) {
    record_.Current[static_cast<std::size_t>(i)] = 0;
  }
  if (port_) {
    ResultNode marker;
    marker.Value.assign(record_.Current.begin(), record_.Current.begin() + axisCount() + 1);
    port_->drawMarker(marker, rsSimulating);
    port_->drawInfo();
  }
  const NodeOutcome outcome = runner.runNode(record_);
  // Has to precede CommitNode, which changes Status only to stop: a Status still waiting
  // afterwards is what keeps the round going.
  record_.Status = rsWaiting;
  CommitNode(outcome);
}

void ResearchState::researchError(const std::string& name) {
  record_.Status = rsError;
  lastError = ru("в RESEARCH ссылка на несуществующий элемент ~") + TrimName(name);
  if (port_) port_->showError("\x03" + lastError);
}

// outcome.criteria counts from 1, so with 2 parameters axis 3 takes criteria[1]. Ranges only widen
// here, and a NaN fails both comparisons and leaves them alone. rangeMoved is set but not cleared,
// so the caller starts it at false.
void ResearchState::addNodeResults(ResultNode& node, const NodeOutcome& outcome, bool& rangeMoved) {
  for (int i = record_.ParamCount + 1; i <= axisCount(); ++i) {
    const auto a = static_cast<std::size_t>(i);
    const float value = outcome.criteria[a - static_cast<std::size_t>(record_.ParamCount)];
    node.Value[a] = record_.Current[a] = value;
    const bool grew = value < record_.RangeMin[a] || value > record_.RangeMax[a];
    if (!grew) continue;
    record_.RangeMin[a] = std::min(record_.RangeMin[a], value);
    record_.RangeMax[a] = std::max(record_.RangeMax[a], value);
    // The view and the zone follow the whole range, as a re-sort after
    // loading sets them, so a continued research keeps the same record.
    if (record_.ZoneView == 0) {
      record_.ViewMin[a] = record_.RangeMin[a];
      record_.ViewMax[a] = record_.RangeMax[a];
    }
    if (record_.ZoneSelected == 0) {
      record_.ZoneMin[a] = record_.RangeMin[a];
      record_.ZoneMax[a] = record_.RangeMax[a];
    }
    if (RescaleAxis(i)) rangeMoved = true;
  }
}

// Returns false when the round must stop: a missing flag or criterion, or an interrupted run. An
// interrupted run adds no node and leaves the odometer in place, so the same node can be found
// again later.
bool ResearchState::CommitNode(const NodeOutcome& outcome) {
  const std::uint8_t status = outcome.modelStatus;
  if (status != kModelFailed && outcome.missingFlag != 0) {
    researchError(record_.ErrorFlagName[static_cast<std::size_t>(outcome.missingFlag)]);
    return false;
  }
  if (status == kModelCompiled) {
    record_.Status = rsPaused;
    if (port_) port_->showInformation("\x03" + PortText(port_, "The research is interrupted!", "Исследование прервано!"));
    EndRefinement();
    if (port_) port_->redrawView();
    return false;
  }
  ResultNode* node = nullptr;
  if (status == kModelFailed || status == 0) {
    node = AddNode();
    node->State = status == kModelFailed ? kNodeRunFailed : kNodeErrorZone;
  } else if (!SkipNode()) {
    // Reached only if SkipNode finds no such node, which matters for single runs, as they may
    // repeat one. It is also why a batch must leave pendingIndex_ before its commit: its own
    // entries would make each outcome look like a duplicate.
    node = AddNode();
    if (outcome.missingCriterion != 0) {
      // The criteria before the missing one keep their values.
      for (int k = 1; k < outcome.missingCriterion; ++k) {
        const auto a = static_cast<std::size_t>(record_.ParamCount + k);
        node->Value[a] = record_.Current[a] = outcome.criteria[static_cast<std::size_t>(k)];
      }
      researchError(record_.AxisName[static_cast<std::size_t>(record_.ParamCount + outcome.missingCriterion)]);
      return false;
    }
    bool rangeMoved = false;
    addNodeResults(*node, outcome, rangeMoved);
    node->State = kNodeComputed;
    if (record_.ReplacedCriterion != 0) ApplyReplacement(*node);
    if (deferPlacing_) {
      deferred_.back().place = true;  // AddNode has just put it there
    } else {
      PlaceNode(node);
    }
    if (port_ && InSlice(*node, false)) {
      // Redrawing waits for ten times the duration of the last redraw, so a slow picture does not
      // eat up the round: after one of 20 hundredths the next comes 200 after DrawStart. A moved
      // range redraws at once.
      if (rangeMoved || ElapsedHundredths(now(), DrawStart) >= 10 * DrawDuration) port_->redrawView();
    }
    Modified = true;
    if (ElapsedHundredths(now(), LastSave) >= kAutosaveInterval) SaveResearch(false);
  }
  // A negative counter is left to run out, which is how a series of single runs ends.
  if (record_.PassCounter > 0) RestartSweeps();
  if (node && port_) {
    port_->drawMarker(*node, node->State);
    port_->drawInfo();
  }
  return true;
}

ResearchState::PlannedNode ResearchState::odometer() const {
  PlannedNode at;
  for (int i = 1; i <= record_.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    at.current[a] = record_.Current[a];
    at.nodeIndex[a] = record_.NodeIndex[a];
  }
  at.passCounter = record_.PassCounter;
  return at;
}

void ResearchState::setOdometer(const PlannedNode& at) {
  for (int i = 1; i <= record_.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    record_.Current[a] = at.current[a];
    record_.NodeIndex[a] = at.nodeIndex[a];
  }
  record_.PassCounter = at.passCounter;
}

// Searches as the steps would, treating each node found as already committed: it enters
// pendingIndex_ and the sweeps restart. The plan therefore has the order of single steps. An empty
// plan means that the round must go on by steps or has no more nodes.
std::vector<ResearchState::PlannedNode> ResearchState::PlanNodes(int limit) {
  std::vector<PlannedNode> plan;
  // Beyond 4 sweeps the zone's may end in the search, which changes more
  // of the record than the odometer.
  if (SingleRun || record_.PassCounter < 0 || record_.PassCounter > 4 || record_.ZoneSelected ||
      record_.RefineActive) {
    return plan;
  }
  // The search moves the odometer alone; the rest of the record is not
  // written, so that the placing thread may read it meanwhile.
  const PlannedNode saved = odometer();
  // Continues where the previous plan stopped, since the record's own odometer follows the commits
  // and lags behind.
  if (planEnd_) setOdometer(*planEnd_);
  std::vector<std::unique_ptr<ResultNode>> taken;
  while (static_cast<int>(plan.size()) < limit) {
    const PlannedNode searchStart = odometer();
    if (!FindWork()) {
      // Only the first fruitless search is kept. Another call would start from its end, with
      // PassCounter already 0, and would record a start that no commit reaches.
      if (!roundEnd_) roundEnd_ = std::pair{searchStart, odometer()};
      break;
    }
    plan.push_back(odometer());
    auto n = std::make_unique<ResultNode>();
    n->Value.assign(record_.Current.begin(), record_.Current.begin() + record_.ParamCount + 1);
    pendingIndex_.add(keyOf(n->Value.data()), n.get());
    taken.push_back(std::move(n));
    if (record_.PassCounter > 0) RestartSweeps();
  }
  planEnd_ = odometer();
  setOdometer(saved);
  pendingPlans_.push_back(std::move(taken));
  return plan;
}

void ResearchState::DropOldestPlan() {
  if (pendingPlans_.empty()) return;
  // The index holds plain pointers to nodes owned by the plan, so they are taken out before the
  // plan is destroyed.
  for (const auto& n : pendingPlans_.front()) pendingIndex_.remove(keyOf(n->Value.data()), n.get());
  pendingPlans_.pop_front();
}

void ResearchState::EndPlanning() {
  pendingIndex_.clear();
  pendingPlans_.clear();
  planEnd_.reset();
  roundEnd_.reset();
}

// Saves repeating the last fruitless search by jumping to its recorded end. On false nothing has
// changed, and an ordinary step does the search itself.
bool ResearchState::EndPlannedRound() {
  // Every plan committed as planned leaves the odometer where the search
  // that found nothing began; the step's search from there would sweep the
  // same grid with the same nodes and stop where that one stopped.
  if (!roundEnd_ || record_.Status != rsWaiting || SingleRun || !(odometer() == roundEnd_->first)) return false;
  setOdometer(roundEnd_->second);
  if (port_) port_->drawInfo();
  EndRound(false);
  return true;
}

// Puts the odometer where a single step would have had it, so CommitNode works the same for both.
// After false the remaining outcomes of the plan must not be committed.
bool ResearchState::CommitPlanned(const PlannedNode& planned, const NodeOutcome& outcome) {
  setOdometer(planned);
  for (int i = record_.ParamCount + 1; i <= axisCount(); ++i) {
    record_.Current[static_cast<std::size_t>(i)] = 0;
  }
  record_.Status = rsWaiting;
  return CommitNode(outcome) && record_.Status == rsWaiting;
}

// With -2 the first sweep uses up the remaining hidden combinations and the second goes through
// all of them. One hidden parameter standing on its last value, 5 of 5, carries to 1 with the
// counter at -1, runs the enabled values up to 5 and stops at 0.
void ResearchState::BeginSingleRuns() {
  record_.PassCounter = -2;
  record_.Status = rsWaiting;
  SingleRun = true;
}

bool ResearchState::PrepareSingleRun(const std::string& titleSuffix) {
  BeginSingleRuns();
  std::string message;
  if (port_ && port_->prepareSingleRun(titleSuffix, message)) return true;
  if (port_) port_->showError("\x03" + PortText(port_, "Error loading the model:~", "Ошибка загрузки модели:~") + message);
  // Undoes BeginSingleRuns, so a failed preparation, or one without a port, leaves the research
  // paused rather than waiting.
  SingleRun = false;
  record_.PassCounter = 0;
  record_.Status = rsPaused;
  if (port_) port_->endSingleRuns();
  return false;
}

void ResearchState::ApplyReplacement(ResultNode& node) {
  const int k = record_.ReplacedCriterion;
  if (k < 1 || k > record_.CriterionCount) return;
  const auto kept = static_cast<std::size_t>(axisCount() + 1);
  const auto replaced = static_cast<std::size_t>(record_.ParamCount + k);
  // The computed value is kept in the slot after the last axis, before anything can overwrite it;
  // RestoreReplacedCriterion reads it from there. If either formula fails or the condition is
  // zero, the computed value stays in force.
  node.Value[kept] = node.Value[replaced];
  if (!ConditionText || !ReplacementText) return;
  ModelContext empty;
  ModelContext& model = model_ ? *model_ : empty;
  const NodeNames names(record_, node);
  // Evaluating may overwrite the model's message, so it is put back at the end.
  const std::string message = model.LastMessage;
  const Evaluation condition = Evaluate(model, *ConditionText, &names, kNoLevelLimit, false);
  if (condition.ok() && condition.value != 0) {
    const Evaluation value = Evaluate(model, *ReplacementText, &names, kNoLevelLimit, false);
    if (value.ok()) {
      // A value beyond single precision becomes an infinity of its sign.
      const long double v = value.value;
      node.Value[replaced] = std::fabs(v) > std::numeric_limits<float>::max()
                                 ? std::copysign(std::numeric_limits<float>::infinity(), float(v > 0 ? 1 : -1))
                                 : static_cast<float>(v);
    }
  }
  model.LastMessage = message;
}

// Finds the slot through the current ReplacedCriterion, so it has to run before that number
// changes.
void ResearchState::RestoreReplacedCriterion() {
  const int k = record_.ReplacedCriterion;
  if (k < 1 || k > record_.CriterionCount) return;
  const auto kept = static_cast<std::size_t>(axisCount() + 1);
  const auto replaced = static_cast<std::size_t>(record_.ParamCount + k);
  // Every node of both lists, also those committed and not placed yet.
  for (const auto& n : nodes_) n->Value[replaced] = n->Value[kept];
}

}  // namespace velmo
