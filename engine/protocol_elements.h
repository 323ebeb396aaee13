#pragma once
// The elements that read and write protocol arrays (GET, SET) and the robot
// arm (ROBOT) are run by the protocol layer. Until one is given, a run that
// meets them ends with a message saying so.

#include "engine/element_step.h"

namespace velmo {

struct ModelContext;
struct ProtocolRecord;
struct ArrayCell;

class ProtocolElements {
 public:
  virtual ~ProtocolElements() = default;
  // Evaluates a GET, SET or ROBOT element with its gathered inputs; reports
  // failures through the model's message and status.
  virtual void step(ModelContext& model, ElementRecord& e, const ElementStep& in) = 0;
};

// GET, SET and ROBOT as the protocols of the model define them. Holds no
// state: one object serves any number of runs.
class ProtocolElementRunner final : public ProtocolElements {
 public:
  void step(ModelContext& model, ElementRecord& e, const ElementStep& in) override;
};

// The GET operation: the value of the cell, computed by the protocol when it
// is not yet computed in this chain walk. False when the protocol could not
// give a value: the model's message names the cause (for a cell without a
// formula the variable, its indices and the protocol) and its status is 1.
bool ReadProtocolCell(ModelContext& model, ProtocolRecord& protocol, ArrayCell* cell,
                      long double& value);

}  // namespace velmo
