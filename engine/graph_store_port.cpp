/*
 * Offers a graph store as free functions that walk its records and write one member's values into
 * consecutive curves, starting at first.
 */
#include "engine/graph_store_port.h"

#include <algorithm>

#include "engine/graph_store.h"

namespace velmo {

StoreRecord firstStoreRecord(const GraphStore& store) { return store.SampleList(); }

StoreRecord nextStoreRecord(const GraphStore& store, StoreRecord record) {
  return record < 0 ? kNoStoreRecord : store.Next(record);
}

int storeCurveCount(const GraphStore& store) { return store.N(); }

float missingStoreValue() { return MissingValue(); }

bool appendMemberValues(GraphStore& store, double x, int first, std::span<const float> values) {
  // Starting from a blank record gives the curves outside this member's range their blank values.
  // The range from first must fit within the record.
  std::vector<float> record = store.BlankRecord();
  std::copy(values.begin(), values.end(), record.begin() + first);
  return store.AppendSample(x, record);
}

void updateMemberValues(GraphStore& store, StoreRecord record, double x, int first,
                        std::span<const float> values) {
  std::span<float> target = store.Record(record);
  // Writes through the span, leaving the record's other curves as they were.
  std::copy(values.begin(), values.end(), target.begin() + first);
  store.UpdateSample(x, record);
}

}  // namespace velmo
