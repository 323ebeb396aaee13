#pragma once
// An output sink that keeps its samples in a graph store: the sample index
// is the store's record index, a sample's values become singles, a value
// that was not recorded the missing pattern. The graph view builds on it;
// so do the test and fuzz fakes that record without drawing.

#include <span>

#include "engine/output_sink.h"

namespace velmo {

class GraphStore;

class StoreSink : public OutputSink {
 public:
  int curveCount() const override;
  SampleIndex firstSample() const override;
  SampleIndex nextSample(SampleIndex sample) const override;
  bool appendValues(double x, int firstCurve, std::span<Real48* const> values) override;
  void updateValues(SampleIndex sample, double x, int firstCurve,
                    std::span<Real48* const> values) override;

 protected:
  // The store the samples go into.
  virtual GraphStore& sinkStore() = 0;
  virtual const GraphStore& sinkStore() const = 0;
};

}  // namespace velmo
