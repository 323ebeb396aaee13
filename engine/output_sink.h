#pragma once
// Where a run's recorded outputs go. The engine samples the signals of every
// OUTPUT statement and hands each sample to the sink of its graph window; it
// knows nothing of how a sink keeps or draws them. The graph view is the
// sink of the interactive program and of the batch mode; a run that records
// nothing (a node of a parameter study) gives no sinks at all.

#include <cstdint>
#include <optional>
#include <span>

#include "model/core/real48.h"
#include "model/graph_target.h"

namespace velmo {

// The abscissa range a time graph is drawn against while it is recorded.
struct AbscissaRange {
  double start = 0;
  double stop = 0;
};

using SampleIndex = std::int32_t;  // a recorded sample, from 0; negative: none
inline constexpr SampleIndex kNoSample = -1;

class OutputSink {
 public:
  virtual ~OutputSink() = default;

  // The number of curves a sample has room for.
  virtual int curveCount() const = 0;
  // The samples in recording order: the first (kNoSample when there is none)
  // and the one after `sample` (kNoSample at the end).
  virtual SampleIndex firstSample() const = 0;
  virtual SampleIndex nextSample(SampleIndex sample) const = 0;

  // A new sample at `x` at the end: curves from `firstCurve` on take
  // `values` (a null value was not recorded), every other curve is missing.
  // False when there was no room for it.
  virtual bool appendValues(double x, int firstCurve, std::span<Real48* const> values) = 0;
  // A later member of a family writes its curves into an existing sample.
  virtual void updateValues(SampleIndex sample, double x, int firstCurve,
                            std::span<Real48* const> values) = 0;

  // Draws the samples recorded since the last drawing; a time graph is given
  // the recording window of its output as its abscissa range, the other
  // orders none.
  virtual void drawNewPoints(const std::optional<AbscissaRange>& range) = 0;
  // The next drawing starts again from the first sample.
  virtual void RewindDrawing() = 0;
};

// The sinks of the graph windows a model host made for the compiler.
class OutputSinks {
 public:
  virtual ~OutputSinks() = default;
  // The sink that records what `window` shows; null records nothing.
  virtual OutputSink* sinkOf(GraphTarget& window) = 0;
};

}  // namespace velmo
