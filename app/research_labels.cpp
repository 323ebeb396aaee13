/*
 * Packs a label into its stored bytes and back. A record is a fixed part, a length byte and the
 * text; decoding takes the position and the text and passes over the other fields.
 */
#include "app/research_labels.h"

#include <algorithm>

#include "graphs/window/mark_label.h"

namespace velmo {

namespace {

// Position 4, size 4, cursor 4, two modes 2, help context 2, state 2, options 2, event mask 2,
// text limit 2 and four zero words 8 make 32. The length byte stands right after them.
constexpr std::size_t kFixedBytes = 32;

// Keeps the low 16 bits, low byte first: -2 becomes FE FF, which Get16 turns back into -2 through
// its signed cast.
void Put16(std::vector<std::uint8_t>& out, int v) {
  out.push_back(static_cast<std::uint8_t>(v & 0xFF));
  out.push_back(static_cast<std::uint8_t>((v >> 8) & 0xFF));
}

// Does not check the size; the caller must have made sure that at + 1 lies inside.
int Get16(const std::vector<std::uint8_t>& in, std::size_t at) {
  return static_cast<std::int16_t>(in[at] | in[at + 1] << 8);
}

}  // namespace

std::vector<std::uint8_t> EncodeLabelRecord(const LabelPlace& label, TPoint size, std::uint16_t options,
                                            std::uint16_t eventMask) {
  std::vector<std::uint8_t> out;
  Put16(out, label.where.x);
  Put16(out, label.where.y);
  Put16(out, size.x);
  Put16(out, size.y);
  Put16(out, 0);  // cursor
  Put16(out, 0);
  out.push_back(0);  // grow mode
  out.push_back(0);  // drag mode
  Put16(out, 0);     // help context
  Put16(out, 1);     // state: visible
  Put16(out, options);
  Put16(out, eventMask);
  Put16(out, kMarkLabelLength);
  for (int i = 0; i < 4; ++i) Put16(out, 0);  // cursor, first visible, selection
  const std::size_t length = std::min<std::size_t>(label.text.size(), kMarkLabelLength);
  out.push_back(static_cast<std::uint8_t>(length));
  out.insert(out.end(), label.text.begin(), label.text.begin() + static_cast<long>(length));
  return out;
}

bool DecodeLabelRecord(const std::vector<std::uint8_t>& record, LabelPlace& label) {
  // Must come before the length byte is read; the second test then covers the text it announces.
  if (record.size() < kFixedBytes + 1) return false;
  const std::size_t length = record[kFixedBytes];
  if (record.size() < kFixedBytes + 1 + length) return false;
  label.where = {Get16(record, 0), Get16(record, 2)};
  label.text.assign(record.begin() + kFixedBytes + 1, record.begin() + static_cast<long>(kFixedBytes + 1 + length));
  // The length byte of a record can exceed what a label holds, so the text is cut.
  if (label.text.size() > kMarkLabelLength) label.text.resize(kMarkLabelLength);
  return true;
}

}  // namespace velmo
