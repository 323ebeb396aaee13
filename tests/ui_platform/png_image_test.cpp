// PNG files: what is written reads back pixel for pixel with its palette,
// and damaged or foreign files are refused with a message.
#include "ui/platform/png_image.h"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/test_support.h"

namespace velmo {
namespace {

Canvas sample(int width, int height, int colours) {
  Canvas c(width, height, colours);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) c.row(y)[x] = static_cast<std::uint8_t>((x * 7 + y * 3) % colours);
  }
  return c;
}

TEST(PngImage, RoundTripKeepsPixelsAndPalette) {
  test::TempDir dir;
  for (const int colours : {16, 256}) {
    // Odd widths exercise the 4-bit packing of the last byte of a row.
    Canvas c = sample(37, 11, colours);
    Palette p = c.palette();
    p[1] = {1, 2, 3};
    c.setPalette(p);
    const auto path = dir / ("round" + std::to_string(colours) + ".png");
    std::string error;
    ASSERT_TRUE(writePng(c, path, &error)) << error;
    EXPECT_FALSE(std::filesystem::exists(path.string() + ".tmp"));
    const auto back = readPng(path, &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->width(), 37);
    EXPECT_EQ(back->height(), 11);
    EXPECT_EQ(back->colourCount(), colours);
    EXPECT_EQ(back->pixels(), c.pixels());
    for (int i = 0; i < colours; ++i) {
      EXPECT_EQ(back->palette()[static_cast<std::size_t>(i)], p[static_cast<std::size_t>(i)]);
    }
  }
}

TEST(PngImage, SixteenColourFilesUseFourBitsAPixel) {
  const std::vector<std::uint8_t> bytes = encodePng(sample(8, 1, 16), nullptr);
  ASSERT_GT(bytes.size(), 26u);
  // IHDR follows the 8-byte signature and the chunk's length and name; bit
  // depth is byte 24, colour type (3 = palette) byte 25.
  EXPECT_EQ(bytes[24], 4);
  EXPECT_EQ(bytes[25], 3);
}

TEST(PngImage, RefusesWhatItCannotRead) {
  std::string error;
  const std::vector<std::uint8_t> good = encodePng(sample(16, 16, 16), nullptr);

  EXPECT_FALSE(decodePng(std::vector<std::uint8_t>{1, 2, 3}, &error));
  EXPECT_EQ(error, "not a PNG file");

  std::vector<std::uint8_t> truncated(good.begin(), good.begin() + static_cast<long>(good.size() / 2));
  EXPECT_FALSE(decodePng(truncated, &error));
  EXPECT_NE(error.find("damaged PNG file"), std::string::npos) << error;

  std::vector<std::uint8_t> corrupt = good;
  corrupt[corrupt.size() - 20] ^= 0xFF;  // inside the image data or its checksum
  EXPECT_FALSE(decodePng(corrupt, &error));

  // A greyscale image: colour type 0 at byte 25 (with the header checksum
  // no longer matching, libpng stops at that first; fix it up).
  std::vector<std::uint8_t> grey = good;
  grey[25] = 0;
  grey[24] = 8;
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 12; i < 29; ++i) {
    crc ^= grey[i];
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  crc ^= 0xFFFFFFFFu;
  for (int i = 0; i < 4; ++i) grey[29 + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(crc >> (24 - 8 * i));
  EXPECT_FALSE(decodePng(grey, &error));
  EXPECT_EQ(error, "not an indexed-colour PNG file");

  test::TempDir dir;
  EXPECT_FALSE(readPng(dir / "missing.png", &error));
  EXPECT_NE(error.find("cannot open"), std::string::npos);
}

TEST(PngImage, FailedWriteKeepsTheOldFile) {
  test::TempDir dir;
  const auto path = dir / "keep.png";
  std::string error;
  ASSERT_TRUE(writePng(sample(4, 4, 16), path, &error));
  const auto before = test::readFileBytes(path);
  // A directory where the temporary file would go makes the write fail.
  std::filesystem::create_directory(path.string() + ".tmp");
  EXPECT_FALSE(writePng(sample(8, 8, 16), path, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(test::readFileBytes(path), before);
}

}  // namespace
}  // namespace velmo
