#pragma once
// Screen prints as monochrome PCX pictures (ZSoft PC Paintbrush, version 5,
// one plane of 1 bit per pixel, run-length encoded). The background colour
// is written as bit 1 and every other colour as bit 0, so the picture comes
// out dark on white. Landscape turns the area by 90 degrees counter-clockwise.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>

#include "print/screen_area.h"

namespace velmo {

inline constexpr std::size_t kPcxHeaderSize = 128;
// The line buffer of the picture: 5120 pixels, wider than any screen.
inline constexpr int kPcxMaxLineBytes = 640;

// The run-length form of one line: runs of 1..63 equal bytes as 192 + length
// and the byte, a single byte below 192 as itself; runs end with the line.
std::string EncodePcxLine(std::span<const std::uint8_t> line);

// The width and height of the picture of an area.
struct PcxSize {
  int width = 0;
  int height = 0;
};
PcxSize PcxPictureSize(const ScreenArea& area, bool landscape);

// The whole file: the 128-byte header and every encoded line, top first.
// Empty when the area has no pixels or is wider than the line buffer.
std::string EncodePcx(const ScreenArea& area, bool landscape);

// Writes the picture of the area through a temporary, so that a failed
// write leaves no torn file (an older file of that name stays as it was).
// False, with the reason in `*error` when given, when nothing was written.
bool WritePcx(const ScreenArea& area, const std::filesystem::path& fileName, bool landscape,
              std::string* error = nullptr);

}  // namespace velmo
