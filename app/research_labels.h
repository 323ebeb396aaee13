#pragma once
// The text labels of the research window in the result file: each label's
// stored form (position, size, flags and text, little-endian) and back.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/geometry.h"

namespace velmo {

struct LabelPlace {
  TPoint where;  // in the window
  std::string text;
};

std::vector<std::uint8_t> EncodeLabelRecord(const LabelPlace& label, TPoint size, std::uint16_t options,
                                            std::uint16_t eventMask);
// False when the bytes are too short for the record they announce.
bool DecodeLabelRecord(const std::vector<std::uint8_t>& record, LabelPlace& label);

}  // namespace velmo
