#pragma once
// One model run for one grid node, and what the research reads after it:
// the error flags and the criteria. Nothing here touches the research
// state, so runs of different nodes may go on at once on different
// threads, each with its own compiled model.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/model_run.h"
#include "engine/research_hooks.h"
#include "model/research_record.h"

namespace velmo {

// The engine's view of the node being computed: its parameter values.
class NodeParameters : public ResearchHooks {
 public:
  NodeParameters(const ResearchRecord& record, bool singleRun);
  bool singleRun() const override { return singleRun_; }
  int paramCount() const override { return paramCount_; }
  float current(int level) const override;
  int axisX() const override { return axisX_; }
  int axisY() const override { return axisY_; }

 private:
  bool singleRun_;
  int paramCount_;
  int axisX_;
  int axisY_;
  std::vector<float> values_;  // [1 .. paramCount]
};

struct NodeOutcome {
  // ModelStatus after the run and the flag lookup: 1 the run failed, 2 the
  // user interrupted it, 0 an error flag was set, anything else completed.
  std::uint8_t modelStatus = 0;
  std::string message;       // LastMessage of a failed run
  int missingFlag = 0;       // the first error flag that names no signal (1-based)
  int missingCriterion = 0;  // the first criterion that names no signal (1-based)
  std::vector<float> criteria;  // [1 .. CriterionCount], up to the missing one
};

// Runs the compiled, resolved `model` once with the parameters of
// `record`'s Current and reads its flags and criteria. The generator is
// seeded afresh for every node, so a node's values never depend on the
// nodes computed before it. `services.research` and `services.random` are
// replaced.
NodeOutcome RunResearchNode(ModelContext& model, const ResearchRecord& record,
                            RunServices services, bool singleRun = false);

// Computes nodes one at a time: the interactive research runs its node on
// the model of the Run command; the batch mode on its workers.
class NodeRunner {
 public:
  virtual ~NodeRunner() = default;
  virtual NodeOutcome runNode(const ResearchRecord& record) = 0;
};

}  // namespace velmo
