/*
 * Computes where the picture of a screen mode sits in a window and converts points between the
 * two. The scale and the placement both start from the picture size at scale 1, so the 4:3 stretch
 * is decided in one place. The conversions need the placed rectangle together with the mode size
 * it was made from, and treat each axis on its own because a stretched mode has different factors
 * across and down.
 */
#include "ui/platform/window_layout.h"

#include <algorithm>

namespace velmo {

PictureRect pictureSize(int modeWidth, int modeHeight) {
  const bool stretched = modeHeight == 350 || modeHeight == 200;
  return {0, 0, modeWidth, stretched ? modeWidth * 3 / 4 : modeHeight};
}

int chooseScale(int modeWidth, int modeHeight, int displayWidth, int displayHeight, int override) {
  if (override > 0) return override;
  const PictureRect one = pictureSize(modeWidth, modeHeight);
  int scale = 1;
  // 640x350 on a 1920x1080 display counts as 640x480: twice that fits, three times is 1440 high,
  // so the scale is 2. A display smaller than the picture still gets 1.
  while (one.width * (scale + 1) <= displayWidth && one.height * (scale + 1) <= displayHeight) {
    ++scale;
  }
  return scale;
}

PictureRect placePicture(int modeWidth, int modeHeight, int windowWidth, int windowHeight) {
  const PictureRect one = pictureSize(modeWidth, modeHeight);
  windowWidth = std::max(windowWidth, 1);
  windowHeight = std::max(windowHeight, 1);
  // Integer multiples when they fit, so pixels stay square blocks.
  const int scale = std::min(windowWidth / one.width, windowHeight / one.height);
  int width = 0;
  int height = 0;
  if (scale >= 1) {
    width = one.width * scale;
    height = one.height * scale;
  } else if (static_cast<long long>(windowWidth) * one.height <=
             static_cast<long long>(windowHeight) * one.width) {
    // The width is the limit here: a 500x400 window shows a 640x480 picture as 500x375.
    width = windowWidth;
    height = std::max(1, static_cast<int>(static_cast<long long>(windowWidth) * one.height /
                                          one.width));
  } else {
    height = windowHeight;
    width = std::max(1, static_cast<int>(static_cast<long long>(windowHeight) * one.width /
                                         one.height));
  }
  return {(windowWidth - width) / 2, (windowHeight - height) / 2, width, height};
}

ScreenPoint windowToScreen(const PictureRect& picture, int modeWidth, int modeHeight, int windowX,
                           int windowY) {
  // Positions outside the picture give values outside the screen; the clamp below moves them to
  // the nearest edge pixel.
  const long long x = static_cast<long long>(windowX - picture.x) * modeWidth /
                      std::max(picture.width, 1);
  const long long y = static_cast<long long>(windowY - picture.y) * modeHeight /
                      std::max(picture.height, 1);
  return {static_cast<int>(std::clamp<long long>(x, 0, modeWidth - 1)),
          static_cast<int>(std::clamp<long long>(y, 0, modeHeight - 1))};
}

ScreenPoint screenToWindow(const PictureRect& picture, int modeWidth, int modeHeight, int x, int y) {
  // Doubling keeps the half pixel in integers: x = 0 of 640 in a picture 1280 wide at 0 gives 1 *
  // 1280 / 1280 = 1, which windowToScreen maps back to 0.
  return {picture.x + static_cast<int>((2LL * x + 1) * picture.width / (2LL * modeWidth)),
          picture.y + static_cast<int>((2LL * y + 1) * picture.height / (2LL * modeHeight))};
}

}  // namespace velmo
