#pragma once
// The elements that read and write protocol arrays (GET, SET) and the robot
// arm (ROBOT) are run by the protocol layer. Until one is given, a run that
// meets them ends with a message saying so.

#include "engine/element_step.h"

namespace velmo {

struct ModelContext;

class ProtocolElements {
 public:
  virtual ~ProtocolElements() = default;
  // Evaluates a GET, SET or ROBOT element with its gathered inputs; reports
  // failures through the model's message and status.
  virtual void step(ModelContext& model, ElementRecord& e, const ElementStep& in) = 0;
};

}  // namespace velmo
