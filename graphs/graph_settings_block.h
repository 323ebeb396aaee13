#pragma once
// The 4400-byte form of a graph view's first group of fields, as graph files
// hold it: little-endian, packed, in field order.

#include <array>
#include <cstddef>
#include <cstdint>

#include "graphs/graph_store.h"

namespace velmo {

inline constexpr std::size_t kSettingsBlockSize = 4400;
using SettingsBlock = std::array<std::uint8_t, kSettingsBlockSize>;

// Byte offsets of the fields in the block.
namespace settings_offset {
inline constexpr std::size_t SampleCount = 0;
inline constexpr std::size_t TimeMin = 4;
inline constexpr std::size_t TimeMax = 8;
inline constexpr std::size_t AxesFlags = 12;
inline constexpr std::size_t ScaleSeparate = 13;
inline constexpr std::size_t AxesScaleSeparate = 14;
inline constexpr std::size_t CurveVisible = 15;
inline constexpr std::size_t DisplayScale = 271;
inline constexpr std::size_t CurveScale = 1299;
inline constexpr std::size_t XMin = 2327;
inline constexpr std::size_t XMax = 2331;
inline constexpr std::size_t CurveMin = 2335;
inline constexpr std::size_t CurveMax = 3359;
inline constexpr std::size_t ZMin = 4383;
inline constexpr std::size_t ZMax = 4387;
inline constexpr std::size_t YMin = 4391;
inline constexpr std::size_t YMax = 4395;
inline constexpr std::size_t LegendOff = 4399;
}  // namespace settings_offset

SettingsBlock EncodeSettings(const GraphSettings& settings);
GraphSettings DecodeSettings(const SettingsBlock& block);

}  // namespace velmo
