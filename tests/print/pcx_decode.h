#pragma once
// Reads a monochrome PCX picture back (header and run-length lines), so
// that tests can compare what was written with the screen it came from.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo::test {

struct PcxPicture {
  int width = 0;
  int height = 0;
  int bytesPerLine = 0;
  std::vector<std::vector<bool>> white;  // [row][column]: bit 1, the background
};

inline std::optional<PcxPicture> DecodePcx(const std::string& file) {
  auto byte = [&](std::size_t at) { return static_cast<std::uint8_t>(file[at]); };
  auto word = [&](std::size_t at) { return byte(at) | (byte(at + 1) << 8); };
  if (file.size() < 128 || byte(0) != 10 || byte(2) != 1 || byte(3) != 1 || byte(65) != 1) return std::nullopt;
  PcxPicture picture;
  picture.width = word(8) - word(4) + 1;
  picture.height = word(10) - word(6) + 1;
  picture.bytesPerLine = word(66);
  std::size_t at = 128;
  for (int r = 0; r < picture.height; ++r) {
    std::vector<std::uint8_t> line;
    while (static_cast<int>(line.size()) < picture.bytesPerLine) {
      if (at >= file.size()) return std::nullopt;
      std::uint8_t value = byte(at++);
      int count = 1;
      if (value >= 192) {
        count = value - 192;
        if (at >= file.size()) return std::nullopt;
        value = byte(at++);
      }
      line.insert(line.end(), static_cast<std::size_t>(count), value);
    }
    // A run never crosses the end of a line.
    if (static_cast<int>(line.size()) != picture.bytesPerLine) return std::nullopt;
    std::vector<bool> row;
    for (int c = 0; c < picture.width; ++c) row.push_back((line[static_cast<std::size_t>(c / 8)] >> (7 - c % 8)) & 1);
    picture.white.push_back(row);
  }
  if (at != file.size()) return std::nullopt;
  return picture;
}

}  // namespace velmo::test
