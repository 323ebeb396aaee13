#pragma once
// Where the screen canvas goes in a window: an integer scale that fits the
// display, and the 350- and 200-line modes stretched to a 4:3 picture as a
// monitor of their time showed them.

namespace velmo {

struct PictureRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const PictureRect&, const PictureRect&) = default;
};

// The picture size of a mode at scale 1: 640x350 and 640x200 become 640x480,
// other modes keep square pixels.
PictureRect pictureSize(int modeWidth, int modeHeight);

// The largest integer scale (at least 1) whose picture fits the display
// area; `override` > 0 is taken as it is.
int chooseScale(int modeWidth, int modeHeight, int displayWidth, int displayHeight,
                int override = 0);

// The picture centred in a window of the given size, as large as fits with
// the mode's aspect (letterboxed when the window has another shape).
PictureRect placePicture(int modeWidth, int modeHeight, int windowWidth, int windowHeight);

// A window position to the screen pixel under it, limited to the screen.
struct ScreenPoint {
  int x = 0;
  int y = 0;
};
ScreenPoint windowToScreen(const PictureRect& picture, int modeWidth, int modeHeight, int windowX,
                           int windowY);
// The window position of the centre of a screen pixel.
ScreenPoint screenToWindow(const PictureRect& picture, int modeWidth, int modeHeight, int x, int y);

}  // namespace velmo
