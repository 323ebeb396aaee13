// The stored form of a research window's label on arbitrary bytes: it is
// read or refused, and a label it reads is written and read back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "app/research_labels.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::uint8_t> record(data, data + size);
  velmo::LabelPlace label;
  if (!velmo::DecodeLabelRecord(record, label)) return 0;
  const std::vector<std::uint8_t> again = velmo::EncodeLabelRecord(label, {8, 8}, 0, 0);
  velmo::LabelPlace back;
  if (!velmo::DecodeLabelRecord(again, back)) std::abort();
  if (back.text != label.text || back.where.x != label.where.x || back.where.y != label.where.y) std::abort();
  return 0;
}
