#pragma once
// Kinds that need more than their own record and inputs: the random source
// and the block copy between elements.

#include "engine/element_step.h"
#include "engine/random_source.h"

namespace velmo {

void stepRandom(ElementRecord& e, const ElementStep& in, RandomSource& random);  // RND

// SYNCRO: copies whole arrays of values between elements of the chain that
// starts at `chain`.
void stepCopyBlock(ElementRecord& e, const ElementStep& in, ElementRecord* chain);

}  // namespace velmo
