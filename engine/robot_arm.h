#pragma once
// The ROBOT element: one step of the equations of motion of an n-link
// manipulator whose inertia matrix A and forces B are protocol formulas.

#include "engine/element_step.h"
#include "model/model_context.h"

namespace velmo {

// Reads q and q' (from the statement's initial values in the first step of
// the time loop), has the protocol evaluate B and A, solves for q'',
// integrates q' and q over the step (semi-implicit Euler) and writes q'',
// q' and q back into the protocol. Failures set the model's message and
// status 1.
void stepRobot(ModelContext& model, ElementRecord& e, const ElementStep& in);

}  // namespace velmo
