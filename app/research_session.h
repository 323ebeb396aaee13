#pragma once
// The research of the Run command: the research window over the desktop,
// and a nested event loop in which every idle call computes one node while
// the user keeps working, until the window is closed (or the program quits,
// which the window may refuse with its save question).

#include <functional>
#include <string>

#include "research/node_run.h"

namespace velmo {

class TMainApp;
class ResearchState;

// `modelName` is the model file, for the texts that name it.
// `recompile` compiles the model again with graph windows for the single
// runs that the window starts (false with the message on a failure).
void RunResearchSession(TMainApp& app, ResearchState& research, NodeRunner& nodes,
                        const std::string& modelName,
                        std::function<bool(const std::string&, std::string&)> recompile);

}  // namespace velmo
