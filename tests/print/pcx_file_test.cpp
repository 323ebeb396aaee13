// PCX screen prints: the run-length code, the header, both orientations,
// and a write that fails without tearing the file it replaces.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "print/pcx_file.h"
#include "tests/print/pcx_decode.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/test_support.h"
#include "ui/platform/canvas.h"

namespace velmo {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes bytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

TEST(PcxFile, RunLengthCodeOfALine) {
  struct Row {
    const char* what;
    Bytes line;
    Bytes encoded;
  };
  const Row rows[] = {
      // 640 background pixels: 63 bytes, then the remaining 17.
      {"80 x 0xFF", Bytes(80, 0xFF), {0xFF, 0xFF, 0xD1, 0xFF}},
      {"single byte below 192", {0x20}, {0x20}},
      {"single byte from 192 up", {0xC5}, {0xC1, 0xC5}},
      {"single 0xBF", {0xBF}, {0xBF}},
      {"pairs and singles", {1, 1, 2, 0xC0, 0xC0, 3}, {0xC2, 1, 2, 0xC2, 0xC0, 3}},
      {"64 equal bytes", Bytes(64, 0), {0xFF, 0, 0}},
      {"empty line", {}, {}},
  };
  for (const Row& row : rows) EXPECT_EQ(bytesOf(EncodePcxLine(row.line)), row.encoded) << row.what;
}

TEST(PcxFile, HeaderOfAPicture) {
  Canvas screen(40, 20);
  const ScreenArea area{&screen, 5, 3, 13, 5};
  const std::string file = EncodePcx(area, false);
  ASSERT_GE(file.size(), kPcxHeaderSize);
  Bytes expected(kPcxHeaderSize, 0);
  expected[0] = 10;
  expected[1] = 5;
  expected[2] = 1;
  expected[3] = 1;
  expected[8] = 12;  // x max = width - 1
  expected[10] = 4;  // y max = height - 1
  expected[65] = 1;
  expected[66] = 2;  // (13 - 1) div 8 + 1 bytes per line
  expected[68] = 1;
  EXPECT_EQ(Bytes(file.begin(), file.begin() + kPcxHeaderSize), expected);
  // Every line of an all-background picture: 0xFF and the 5 pixels of the
  // second byte, the bits past the width left clear.
  std::string lines;
  for (int i = 0; i < 5; ++i) lines += EncodePcxLine(Bytes{0xFF, 0xF8});
  EXPECT_EQ(file.substr(kPcxHeaderSize), lines);
}

// A picture with something in every corner and colours of both kinds.
Canvas markedScreen() {
  Canvas screen(50, 30);
  screen.putPixel(10, 5, 15);   // top left of the area
  screen.putPixel(19, 5, 7);    // top right
  screen.putPixel(10, 10, 1);   // bottom left
  screen.putPixel(13, 7, 8);
  screen.putPixel(11, 5, 0);    // background stays background
  return screen;
}

TEST(PcxFile, PortraitAndLandscapeShowTheAreaUnturnedAndTurnedLeft) {
  const Canvas screen = markedScreen();
  const ScreenArea area{&screen, 10, 5, 10, 6};
  const auto portrait = test::DecodePcx(EncodePcx(area, false));
  ASSERT_TRUE(portrait);
  ASSERT_EQ(portrait->width, 10);
  ASSERT_EQ(portrait->height, 6);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 10; ++x) EXPECT_EQ(portrait->white[y][x], !area.dark(x, y)) << x << "," << y;

  const auto landscape = test::DecodePcx(EncodePcx(area, true));
  ASSERT_TRUE(landscape);
  ASSERT_EQ(landscape->width, 6);
  ASSERT_EQ(landscape->height, 10);
  for (int r = 0; r < 10; ++r)
    for (int c = 0; c < 6; ++c) EXPECT_EQ(landscape->white[r][c], !area.dark(10 - 1 - r, c)) << r << "," << c;
  // The area's top right corner comes first: row 0, column 0.
  EXPECT_FALSE(landscape->white[0][0]);
}

TEST(PcxFile, LandscapeOfA200By100ViewIs100By200) {
  Canvas screen(640, 350);
  const ScreenArea area{&screen, 0, 0, 200, 100};
  EXPECT_EQ(PcxPictureSize(area, true).width, 100);
  EXPECT_EQ(PcxPictureSize(area, true).height, 200);
  const auto picture = test::DecodePcx(EncodePcx(area, true));
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, 100);
  EXPECT_EQ(picture->height, 200);
  EXPECT_EQ(picture->bytesPerLine, 13);
}

TEST(PcxFile, AreaPartlyOffTheScreenReadsBackground) {
  Canvas screen(8, 8);
  screen.putPixel(0, 0, 15);
  const ScreenArea area{&screen, -2, -1, 4, 3};
  const auto picture = test::DecodePcx(EncodePcx(area, false));
  ASSERT_TRUE(picture);
  EXPECT_TRUE(picture->white[0][0]);
  EXPECT_FALSE(picture->white[1][2]);
  EXPECT_TRUE(EncodePcx(ScreenArea{&screen, 8, 0, 4, 4}, false).empty()) << "nothing of it on the screen";
  EXPECT_TRUE(EncodePcx(ScreenArea{}, false).empty());
}

TEST(PcxFile, WriteGoesThroughATemporaryAndFailsWhole) {
  test::TempDir dir;
  const Canvas screen = markedScreen();
  const ScreenArea area{&screen, 0, 0, 50, 30};
  std::string error;
  EXPECT_FALSE(WritePcx(area, dir / "missing" / "A.PCX", false, &error));
  EXPECT_FALSE(error.empty());
  EXPECT_FALSE(WritePcx(ScreenArea{}, dir / "B.PCX", false));
  EXPECT_FALSE(std::filesystem::exists(dir / "B.PCX"));

  const std::filesystem::path good = dir / "GOOD.PCX";
  ASSERT_TRUE(WritePcx(area, good, false));
  EXPECT_EQ(test::readFileText(good), EncodePcx(area, false));

  // The disk fills up halfway: the old picture stays whole, no temporary.
  {
    std::ofstream(good, std::ios::trunc) << "old picture";
    const Canvas big(640, 480);
    test::FileSizeLimit limit(200);
    ASSERT_TRUE(limit.active());
    EXPECT_FALSE(WritePcx(ScreenArea{&big, 0, 0, 640, 480}, good, false));
  }
  EXPECT_EQ(test::readFileText(good), "old picture");
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), std::filesystem::directory_iterator()), 1);
}

}  // namespace
}  // namespace velmo
