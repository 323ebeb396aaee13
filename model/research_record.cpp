/*
 * Derives values from a research record: the starting bound of a criterion's range, the number of
 * curves a parameter contributes, and the first view.
 */
#include "model/research_record.h"

#include <cstring>

namespace velmo {

float CriterionRangeStart() {
  float value = 0;
  const std::uint32_t bits = kCriterionRangeStartBits;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

int FamilyFactor(const ResearchRecord& record, int level) {
  if (level == record.AxisX || level == record.AxisY || !record.isParameter(level)) return 0;
  int count = 0;
  const int values = record.NodeCount[static_cast<std::size_t>(level)];
  // NodeMask has one word per grid value and one bit per parameter: level 3 tests bit 2.
  for (int j = 1; j <= values && j <= kNodeMaskSize; ++j) {
    if (record.NodeMask[static_cast<std::size_t>(j)] & (1u << (level - 1))) ++count;
  }
  return count;
}

void RecordOnlyResearch::completeSetup() { InitialViewSettings(record_); }

void InitialViewSettings(ResearchRecord& record) {
  const int p = record.ParamCount;
  record.AxisX = static_cast<std::int16_t>(p);
  // With three parameters the axes are 3 and 2; with one, Y is axis 2, the first criterion.
  record.AxisY = static_cast<std::int16_t>(p >= 2 ? p - 1 : p + 1);
  record.DisplayMode = kShowAllPoints;
  // Three criteria give 7, one bit each.
  record.IsolineMask = static_cast<std::uint16_t>((1u << record.CriterionCount) - 1u);
}

}  // namespace velmo
