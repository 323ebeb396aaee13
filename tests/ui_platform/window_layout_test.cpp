// Window scale and aspect, and the mapping of mouse positions.
#include "ui/platform/window_layout.h"

#include <gtest/gtest.h>

#include "ui/platform/pc_scan_codes.h"

namespace velmo {
namespace {

TEST(WindowLayout, ScaleFitsTheDisplayAndLowModesAreStretched) {
  struct Case {
    int w, h, displayW, displayH, override, scale;
  };
  const Case cases[] = {
      {640, 480, 1920, 1080, 0, 2},   // 1280x960 fits, 1920x1440 does not
      {640, 350, 1920, 1080, 0, 2},   // shown as 640x480 per scale
      {640, 200, 2560, 1440, 0, 3},
      {1024, 768, 1920, 1080, 0, 1},
      {1024, 768, 800, 600, 0, 1},    // never below 1
      {640, 480, 800, 600, 3, 3},     // the override wins
      {640, 400, 1920, 1080, 0, 2},   // 400 lines keep square pixels: 1280x800
  };
  for (const Case& c : cases) {
    EXPECT_EQ(chooseScale(c.w, c.h, c.displayW, c.displayH, c.override), c.scale)
        << c.w << "x" << c.h << " on " << c.displayW << "x" << c.displayH;
  }
  EXPECT_EQ(pictureSize(640, 350), (PictureRect{0, 0, 640, 480}));
  EXPECT_EQ(pictureSize(640, 200), (PictureRect{0, 0, 640, 480}));
  EXPECT_EQ(pictureSize(640, 400), (PictureRect{0, 0, 640, 400}));
}

TEST(WindowLayout, PictureIsCentredAndMouseMapsBack) {
  // A wider window than the picture: integer scale 2, centred.
  const PictureRect p = placePicture(640, 350, 1400, 1000);
  EXPECT_EQ(p, (PictureRect{60, 20, 1280, 960}));
  // Window pixel of screen pixel (639, 349) and back.
  const ScreenPoint w = screenToWindow(p, 640, 350, 639, 349);
  const ScreenPoint s = windowToScreen(p, 640, 350, w.x, w.y);
  EXPECT_EQ(s.x, 639);
  EXPECT_EQ(s.y, 349);
  // Outside the picture the position is limited to the screen.
  const ScreenPoint outside = windowToScreen(p, 640, 350, 0, 999);
  EXPECT_EQ(outside.x, 0);
  EXPECT_EQ(outside.y, 349);
  // A window smaller than the picture shrinks it with the aspect kept.
  EXPECT_EQ(placePicture(640, 480, 320, 480), (PictureRect{0, 120, 320, 240}));
}

TEST(PcScanCodes, UsbKeysToSetOne) {
  EXPECT_EQ(pcScanCodeOfUsbKey(0x04), 0x1E);  // A
  EXPECT_EQ(pcScanCodeOfUsbKey(0x14), 0x10);  // Q
  EXPECT_EQ(pcScanCodeOfUsbKey(0x27), 0x0B);  // 0
  EXPECT_EQ(pcScanCodeOfUsbKey(0x3A), 0x3B);  // F1
  EXPECT_EQ(pcScanCodeOfUsbKey(0x45), 0x58);  // F12
  EXPECT_EQ(pcScanCodeOfUsbKey(0xE1), 42);    // left Shift
  EXPECT_EQ(pcScanCodeOfUsbKey(0xE5), 54);    // right Shift
  EXPECT_EQ(pcScanCodeOfUsbKey(0x52), 0x48);  // Up
  EXPECT_EQ(pcScanCodeOfUsbKey(0x4C), 0x53);  // Delete
  EXPECT_EQ(pcScanCodeOfUsbKey(0x200), 0);
}

}  // namespace
}  // namespace velmo
