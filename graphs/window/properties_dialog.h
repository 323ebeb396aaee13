#pragma once
// The properties dialog of a graph: the sheet title, and for each curve
// its visibility, its scale factor and its name.

#include "graphs/graph_commands.h"

namespace velmo {

class TProgram;

// Shows the values and, when confirmed with OK, gives back the edited
// ones in `properties`; false for Cancel.
bool EditGraphProperties(TProgram& program, GraphProperties& properties);

}  // namespace velmo
