/*
 * Turns a screen area into a PCX picture in memory and then writes it to disk. EncodePcx settles
 * the picture's size first, because the header, the line length and the pixel loop depend on it,
 * and appends each encoded line to the header. An empty string means that no picture can be made;
 * WritePcx turns it into an error text and leaves the file alone.
 */
#include "print/pcx_file.h"

#include <vector>

#include "model/core/safe_file_write.h"

namespace velmo {
namespace {

constexpr std::uint8_t kRunMark = 192;
constexpr int kLongestRun = 63;

// Low byte first: 639 is stored as 127, 2.
void putWord(std::string& bytes, std::size_t at, int value) {
  bytes[at] = static_cast<char>(value & 0xFF);
  bytes[at + 1] = static_cast<char>((value >> 8) & 0xFF);
}

std::string header(const PcxSize& size, int bytesPerLine) {
  std::string bytes(kPcxHeaderSize, '\0');
  bytes[0] = 10;  // ZSoft
  bytes[1] = 5;   // version 5
  bytes[2] = 1;   // run-length encoding
  bytes[3] = 1;   // bits per pixel
  putWord(bytes, 8, size.width - 1);
  putWord(bytes, 10, size.height - 1);
  bytes[65] = 1;  // colour planes
  putWord(bytes, 66, bytesPerLine);
  putWord(bytes, 68, 1);  // palette information
  return bytes;
}

}  // namespace

std::string EncodePcxLine(std::span<const std::uint8_t> line) {
  std::string out;
  std::size_t i = 0;
  while (i < line.size()) {
    const std::uint8_t value = line[i];
    std::size_t run = 1;
    while (i + run < line.size() && line[i + run] == value && run < kLongestRun) ++run;
    // A lone byte of 192 or more would read back as a count, so it goes out as a run of one: 200
    // becomes 193, 200, while a lone 5 stays one byte.
    if (run > 1 || value >= kRunMark) out += static_cast<char>(kRunMark + run);
    out += static_cast<char>(value);
    i += run;
  }
  return out;
}

PcxSize PcxPictureSize(const ScreenArea& area, bool landscape) {
  return landscape ? PcxSize{area.height, area.width} : PcxSize{area.width, area.height};
}

std::string EncodePcx(const ScreenArea& area, bool landscape) {
  if (area.empty()) return {};
  const PcxSize size = PcxPictureSize(area, landscape);
  const int bytesPerLine = (size.width - 1) / 8 + 1;
  if (bytesPerLine > kPcxMaxLineBytes) return {};
  std::string file = header(size, bytesPerLine);
  std::vector<std::uint8_t> line(static_cast<std::size_t>(bytesPerLine));
  for (int r = 0; r < size.height; ++r) {
    // The buffer is reused and the loop below only sets bits, so old pixels would show through
    // without this.
    std::fill(line.begin(), line.end(), std::uint8_t{0});
    for (int c = 0; c < size.width; ++c) {
      // In landscape the right edge comes out on top: with an area 640 wide, row 0 reads column
      // 639 and row 639 reads column 0.
      const bool background = landscape ? !area.dark(area.width - 1 - r, c) : !area.dark(c, r);
      if (background) line[static_cast<std::size_t>(c / 8)] |= static_cast<std::uint8_t>(0x80 >> (c % 8));
    }
    file += EncodePcxLine(line);
  }
  return file;
}

bool WritePcx(const ScreenArea& area, const std::filesystem::path& fileName, bool landscape, std::string* error) {
  const std::string bytes = EncodePcx(area, landscape);
  if (bytes.empty()) {
    if (error) *error = area.empty() ? "nothing to print" : "wider than the picture's line buffer";
    return false;
  }
  return writeFileSafely(fileName, bytes, error);
}

}  // namespace velmo
