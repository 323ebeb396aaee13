#pragma once
// The few store operations the recorder uses: the recorder sees records as
// indices and a member's values as a slice of a record, nothing more of the
// store's layout.

#include <cstdint>
#include <span>

namespace velmo {

class GraphStore;

using StoreRecord = std::int32_t;  // record index; negative: none
inline constexpr StoreRecord kNoStoreRecord = -1;

StoreRecord firstStoreRecord(const GraphStore& store);
StoreRecord nextStoreRecord(const GraphStore& store, StoreRecord record);
int storeCurveCount(const GraphStore& store);
// The value of a curve that was not recorded.
float missingStoreValue();

// A new record at the end with the member's values from curve `first` on
// and every other curve missing. False when the store had no room for it.
bool appendMemberValues(GraphStore& store, double x, int first, std::span<const float> values);
// Writes the member's values into an existing record and updates the ranges.
void updateMemberValues(GraphStore& store, StoreRecord record, double x, int first,
                        std::span<const float> values);

}  // namespace velmo
