#pragma once
// A research round run to its end without a window: the idle steps one
// after another, with the runs of the nodes spread over several workers.
// The nodes are committed in the order the steps would compute them, so
// the outcome is the same for any number of workers.

#include <atomic>
#include <functional>
#include <vector>

#include "research/node_run.h"
#include "research/research_state.h"

namespace velmo {

// Called after every committed batch of nodes.
using RoundProgress = std::function<void(const ResearchState&)>;

// Steps `state` while its Status is 3 (waiting). `workers` (at least one)
// each compute on a model of their own; with more than one they run on
// threads of their own. When `stop` (may be null; a signal handler may set
// it) becomes true, the nodes under way are finished and committed and the
// round pauses (Status 2), so its computed nodes can be saved.
void RunResearchRound(ResearchState& state, const std::vector<NodeRunner*>& workers,
                      const RoundProgress& progress = {},
                      const std::atomic<bool>* stop = nullptr);

}  // namespace velmo
