#pragma once
// The graph view that shows a frequency characteristic.

#include <memory>

#include "freq/freq_settings.h"
#include "graphs/graph_view.h"

namespace velmo {

class MemoryBudget;

// The name of the graph, placed in the directory for generated files.
inline constexpr char kFreqGraphFileName[] = "$.$$$";

// A new, empty view of two curves with the characteristic's legends, ordered
// by abscissa for the amplitude and phase curves and as a track for the
// amplitude-phase plot, each curve on its own axis scale.
std::unique_ptr<TGraphView> makeFreqGraphView(MemoryBudget& budget, std::int16_t characteristic);

}  // namespace velmo
