/*
 * Packs the settings into bytes and unpacks them through one shared walk over the fields, so both
 * directions use the same offsets. Numbers travel as 32-bit patterns, which keeps special floats
 * such as the unset time exact, and are split by shifts, so the host's byte order does not matter.
 */
#include "graphs/graph_settings_block.h"

#include <bit>
#include <cassert>

namespace velmo {

namespace {

namespace off = settings_offset;

// Visits every field with its offset, so that encoding and decoding share
// one list of the layout.
template <class Settings, class Visitor>
void forEachField(Settings& s, Visitor&& visit) {
  visit(off::SampleCount, s.SampleCount);
  visit(off::TimeMin, s.TimeMin);
  visit(off::TimeMax, s.TimeMax);
  visit(off::AxesFlags, s.AxesFlags);
  visit(off::ScaleSeparate, s.ScaleSeparate);
  visit(off::AxesScaleSeparate, s.AxesScaleSeparate);
  for (std::size_t i = 0; i < s.CurveVisible.size(); ++i) visit(off::CurveVisible + i, s.CurveVisible[i]);
  // Four-byte entries need the stride of 4: entry 256 starts at 271 + 1024 = 1295 and ends at
  // 1298, just before CurveScale at 1299.
  for (std::size_t i = 0; i < s.DisplayScale.size(); ++i) visit(off::DisplayScale + 4 * i, s.DisplayScale[i]);
  for (std::size_t i = 0; i < s.CurveScale.size(); ++i) visit(off::CurveScale + 4 * i, s.CurveScale[i]);
  visit(off::XMin, s.XMin);
  visit(off::XMax, s.XMax);
  for (std::size_t i = 0; i < s.CurveMin.size(); ++i) visit(off::CurveMin + 4 * i, s.CurveMin[i]);
  for (std::size_t i = 0; i < s.CurveMax.size(); ++i) visit(off::CurveMax + 4 * i, s.CurveMax[i]);
  visit(off::ZMin, s.ZMin);
  visit(off::ZMax, s.ZMax);
  visit(off::YMin, s.YMin);
  visit(off::YMax, s.YMax);
  visit(off::LegendOff, s.LegendOff);
}

// Overloads on the field's type let the generic visitors below treat integers and floats alike.
std::uint32_t bitsOf(std::int32_t v) { return static_cast<std::uint32_t>(v); }
std::uint32_t bitsOf(float v) { return std::bit_cast<std::uint32_t>(v); }
void setBits(std::int32_t& v, std::uint32_t b) { v = static_cast<std::int32_t>(b); }
void setBits(float& v, std::uint32_t b) { v = std::bit_cast<float>(b); }

}  // namespace

SettingsBlock EncodeSettings(const GraphSettings& settings) {
  SettingsBlock block{};
  forEachField(settings, [&block](std::size_t at, const auto& field) {
    if constexpr (sizeof(field) == 1) {
      block[at] = field;
    } else {
      assert(at + 4 <= block.size());
      const std::uint32_t b = bitsOf(field);
      // The lowest byte goes first: a SampleCount of 300 (0x12C) becomes 2C 01 00 00.
      for (int k = 0; k < 4; ++k) block[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(b >> (8 * k));
    }
  });
  return block;
}

GraphSettings DecodeSettings(const SettingsBlock& block) {
  GraphSettings settings;
  forEachField(settings, [&block](std::size_t at, auto& field) {
    // The choice must be made at compile time, since setBits has no overload for a one-byte field.
    if constexpr (sizeof(field) == 1) {
      field = block[at];
    } else {
      std::uint32_t b = 0;
      // Widened to 32 unsigned bits before the shift; a plain byte would become a signed int, and
      // shifting by 24 could reach its sign bit.
      for (int k = 0; k < 4; ++k) b |= std::uint32_t{block[at + static_cast<std::size_t>(k)]} << (8 * k);
      setBits(field, b);
    }
  });
  return settings;
}

}  // namespace velmo
