// The screen-mode table and the decisions of switching modes.
#include <gtest/gtest.h>

#include <vector>

#include "app/screen_modes.h"
#include "ui/platform/screen_mode.h"

namespace velmo {
namespace {

// The row, the mode that screenMode(i) gives and the reverse lookup are held against each other at
// every index. Both expected arrays are read with the same i up to the table's size, so a new row
// in kScreenModes needs an entry in each of them.
TEST(ScreenModes, Table) {
  const char* names[] = {" VGA 640x480x16",  " VGA 640x350x16",  "SVGA 640x400x256",
                         "SVGA 640x480x256", "SVGA 800x600x256", "SVGA 1024x768x256",
                         " VGA 640x200x16"};
  const int sizes[][2] = {{640, 480}, {640, 350}, {640, 400}, {640, 480},
                          {800, 600}, {1024, 768}, {640, 200}};
  for (int i = 0; i < static_cast<int>(kScreenModes.size()); ++i) {
    const ScreenModeRow& row = kScreenModes[i];
    EXPECT_STREQ(row.name, names[i]);
    std::optional<ScreenMode> mode = screenMode(i);
    ASSERT_TRUE(mode) << i;
    EXPECT_EQ(mode->width, sizes[i][0]) << i;
    EXPECT_EQ(mode->height, sizes[i][1]) << i;
    EXPECT_EQ(mode->colours, row.driver == GraphicsDriver::Vga16 ? 16 : 256) << i;
    // Row 0 alone has no second page, though rows 1 and 6 use the same driver, so the flag cannot
    // be derived from the driver.
    EXPECT_EQ(row.secondPage, i != 0) << i;
    EXPECT_EQ(row.driver == GraphicsDriver::Vga16, i <= 1 || i == 6) << i;
    // What the driver reports leads back to the row.
    EXPECT_EQ(screenModeIndexFor(row.driver, row.driverMode), i);
  }
}

TEST(ScreenModes, SwitchOpensTheRequestedModeOrFallsBack) {
  std::vector<int> opened;
  // Builds an opener that logs each index it is asked for and refuses one; -1 matches no index, so
  // nothing is refused. The inner lambda copies refused because that parameter is gone by the time
  // the opener is called.
  auto openAllBut = [&opened](int refused) {
    return [&opened, refused](int index) {
      opened.push_back(index);
      return index != refused;
    };
  };
  EXPECT_EQ(switchScreenMode(1, 1, openAllBut(-1)), std::nullopt);
  EXPECT_TRUE(opened.empty()) << "choosing the current mode changes nothing";

  std::optional<ModeSwitch> ok = switchScreenMode(1, 0, openAllBut(-1));
  ASSERT_TRUE(ok);
  EXPECT_EQ(ok->openedIndex, 0);
  EXPECT_FALSE(ok->failed);
  EXPECT_EQ(opened, std::vector<int>{0});

  opened.clear();
  std::optional<ModeSwitch> refused = switchScreenMode(1, 5, openAllBut(5));
  ASSERT_TRUE(refused);
  EXPECT_EQ(refused->openedIndex, 1);
  EXPECT_TRUE(refused->failed);
  // The order matters: the requested mode 5 is tried first, and only after its refusal is the
  // previous mode 1 opened again.
  EXPECT_EQ(opened, (std::vector<int>{5, 1}));
  // The literal is split after \x03 because a hex escape takes every hex digit that follows, and
  // the E of "Error" is one.
  EXPECT_EQ(screenModeErrorMessage(5), "\x03" "Error setting mode ~SVGA 1024x768x256");
}

TEST(ScreenModes, MousePositionScalesWithTheScreen) {
  EXPECT_EQ(scaleMousePosition({320, 175}, 640, 350, 1024, 768), (PixelPoint{512, 384}));
  // 349 * 200 / 350 is 199.4 and gives 199, so the last row of the old screen lands on the last
  // row of the new one.
  EXPECT_EQ(scaleMousePosition({639, 349}, 640, 350, 640, 200), (PixelPoint{639, 199}));
  // An old size of zero leaves the position as it was, since there is no ratio to scale by.
  EXPECT_EQ(scaleMousePosition({10, 10}, 0, 0, 640, 480), (PixelPoint{10, 10}));
}

TEST(ScreenModes, SecondVideoPageItem) {
  EXPECT_EQ(videoPage2Enabled(GraphicsDriver::Vga16, false), std::optional<bool>(false));
  EXPECT_EQ(videoPage2Enabled(GraphicsDriver::Vga16, true), std::optional<bool>(true));
  EXPECT_EQ(videoPage2Enabled(GraphicsDriver::Svga256, true), std::nullopt);
  EXPECT_EQ(videoPage2Enabled(GraphicsDriver::Svga256, false), std::nullopt);
}

}  // namespace
}  // namespace velmo
