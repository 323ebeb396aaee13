/*
 * Translates the output sink's calls into operations on a graph store obtained through
 * sinkStore(). Appending links a blank record, fills in the values and then completes it; updating
 * overwrites the values of an existing record and then reports the change to the store.
 */
#include "graphs/store_sink.h"

#include <vector>

#include "graphs/graph_store.h"

namespace velmo {

static_assert(kNoSample == kNoRecord, "a sample is a record of the store");

namespace {

// A null source becomes the missing pattern. The record must have room for first + values.size()
// entries.
void copyValues(std::span<float> record, int first, std::span<Real48* const> values) {
  for (std::size_t i = 0; i < values.size(); ++i) {
    const Real48* source = values[i];
    record[std::size_t(first) + i] = source ? float(source->value()) : MissingValue();
  }
}

}  // namespace

int StoreSink::curveCount() const { return sinkStore().N(); }

SampleIndex StoreSink::firstSample() const { return sinkStore().SampleList(); }

SampleIndex StoreSink::nextSample(SampleIndex sample) const {
  // A negative index ends the walk without reaching the store.
  return sample < 0 ? kNoSample : sinkStore().Next(sample);
}

bool StoreSink::appendValues(double x, int firstCurve, std::span<Real48* const> values) {
  GraphStore& store = sinkStore();
  const std::span<float> record = store.LinkBlankRecord();
  // An empty span means no record was obtained, so nothing is copied or completed.
  if (record.empty()) return false;
  copyValues(record, firstCurve, values);
  store.CompleteAppend(x);
  return true;
}

void StoreSink::updateValues(SampleIndex sample, double x, int firstCurve,
                             std::span<Real48* const> values) {
  GraphStore& store = sinkStore();
  copyValues(store.Record(sample), firstCurve, values);
  store.UpdateSample(x, sample);
}

}  // namespace velmo
