/*
 * Runs a compiled model once for one grid node and turns what it left into a NodeOutcome. The
 * parameters are copied out of the record and reach the engine through the services. After the run
 * the error flags are read first, then the criteria, each by a signal look-up that puts the
 * model's status and message back. A failed or interrupted run, a missing flag or a set one leaves
 * the criteria empty.
 */
#include "research/node_run.h"

#include "engine/random_source.h"
#include "model/evaluator.h"

namespace velmo {

NodeParameters::NodeParameters(const ResearchRecord& record, bool singleRun)
    : singleRun_(singleRun),
      paramCount_(record.ParamCount),
      axisX_(record.AxisX),
      axisY_(record.AxisY),
      values_(record.Current.begin(), record.Current.begin() + record.ParamCount + 1) {}

float NodeParameters::current(int level) const {
  // Entry 0 of values_ is copied only so that a level is its own index; levels outside 1 ..
  // paramCount_ read as 0.
  if (level < 1 || level > paramCount_) return 0;
  return values_[static_cast<std::size_t>(level)];
}

namespace {

// The value of signal `signal` - 1 of element `name`; false when there is none.
bool lookUp(ModelContext& model, const std::string& name, int signal, long double& value) {
  const std::uint8_t status = model.modelStatus();
  const std::string message = model.LastMessage;
  const Real48* found = FindSignal(model, name, signal - 1, kNoLevelLimit, false);
  // A failed look-up is the research's error, not the run's.
  model.setModelStatus(status);
  model.LastMessage = message;
  if (found == nullptr) return false;
  value = *found;
  return true;
}

}  // namespace

NodeOutcome RunResearchNode(ModelContext& model, const ResearchRecord& record,
                            RunServices services, bool singleRun) {
  NodeParameters parameters(record, singleRun);
  RandomSource random;
  services.research = &parameters;
  services.random = &random;
  RunModel(model, services);

  NodeOutcome outcome;
  outcome.modelStatus = model.modelStatus();
  if (outcome.modelStatus == kModelFailed) {
    outcome.message = model.LastMessage;
    return outcome;
  }
  if (outcome.modelStatus == kModelCompiled) return outcome;  // interrupted
  for (int f = 1; f <= record.ErrorFlagCount; ++f) {
    const auto k = static_cast<std::size_t>(f);
    long double value = 0;
    if (!lookUp(model, record.ErrorFlagName[k], record.ErrorFlagSignal[k], value)) {
      outcome.missingFlag = f;
      return outcome;
    }
    // No return here: a later flag that names no signal must still be reported.
    if (value != 0) outcome.modelStatus = 0;
  }
  if (outcome.modelStatus == 0) return outcome;
  // One entry more than the count, for 1-based use. When a criterion is missing, it and those
  // after it stay 0.
  outcome.criteria.assign(static_cast<std::size_t>(record.CriterionCount) + 1, 0.0f);
  for (int k = 1; k <= record.CriterionCount; ++k) {
    long double value = 0;
    const auto axis = static_cast<std::size_t>(record.ParamCount + k);
    if (!lookUp(model, record.AxisName[axis], record.CriterionSignal[static_cast<std::size_t>(k)],
                value)) {
      outcome.missingCriterion = k;
      return outcome;
    }
    outcome.criteria[static_cast<std::size_t>(k)] = static_cast<float>(value);
  }
  return outcome;
}

}  // namespace velmo
