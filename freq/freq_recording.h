#pragma once
// The frequency characteristics go into the same store of recorded series as
// a model's outputs, two values per record, so the graph window, graph files
// and text tables treat them like any other graph.

#include "graphs/graph_store.h"
#include "freq/frequency_sweep.h"

namespace velmo {

inline constexpr int kFreqCurves = 2;

// Fills a store of two curves, point by point. A graph ordered by abscissa
// spaces its records evenly, so a frequency without a point between two
// points keeps its place as a record of missing values; before the first
// point and after the last, such frequencies leave nothing.
class FreqRecorder {
 public:
  // The store gets separate axis scales per curve.
  FreqRecorder(GraphStore& store, std::int16_t characteristic);

  // One frequency's outcome, as FrequencySweep::step gave it. False when the
  // memory budget could not hold the record (what was recorded stays).
  bool record(const std::optional<FreqPoint>& point);

 private:
  GraphStore& store_;
  bool keepPlaces_;
  int pendingGaps_ = 0;
};

// The whole sweep into the store; false when memory ran out.
bool recordFrequencyCharacteristics(const FreqSettings& settings, GraphStore& store);

}  // namespace velmo
