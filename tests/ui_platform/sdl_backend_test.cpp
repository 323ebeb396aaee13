// The SDL2 backend in a real window on a private X server: what the window
// shows, read back from the X server, is the canvas through its palette,
// integer-scaled and, for 350-line modes, stretched to 4:3.
#include "ui/platform/sdl_backend.h"

#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

#include "tests/support/xvfb_server.h"

// The X client libraries and the session bus keep allocations for the life
// of the process that the leak checker would report; SDL opens and closes
// some of them itself, which hides their names, so they are kept loaded
// from the start (RTLD_NODELETE) and their allocations are not counted.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libX11.so\nleak:libXext.so\nleak:libXcursor.so\nleak:libXi.so\n"
         "leak:libXfixes.so\nleak:libXrandr.so\nleak:libXss.so\nleak:libxcb\n"
         "leak:libdbus-1.so\nleak:libGL\nleak:libEGL\nleak:swrast_dri.so\n";
}

namespace velmo {
namespace {

void keepClientLibrariesLoaded() {
  for (const char* name : {"libX11.so.6", "libXext.so.6", "libXcursor.so.1", "libXi.so.6",
                           "libXfixes.so.3", "libXrandr.so.2", "libXss.so.1", "libdbus-1.so.3",
                           "libGL.so.1", "libEGL.so.1", "libGLX_mesa.so.0",
                           "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so"}) {
    dlopen(name, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);
  }
}

std::uint32_t rgbOf(const Canvas& c, std::uint8_t index) {
  const Rgb& p = c.palette()[index];
  return static_cast<std::uint32_t>(p.r) << 16 | static_cast<std::uint32_t>(p.g) << 8 | p.b;
}

// Handles events and presents, up to two seconds, until `done` holds;
// every event seen goes to `seen`.
template <class Done>
bool pumpUntil(SdlBackend& backend, test::X11Reader& x11, std::vector<Event>& seen, Done done) {
  for (int i = 0; i < 100; ++i) {
    Event e;
    while (backend.pollEvent(e)) seen.push_back(e);
    backend.present();
    x11.sync();
    if (done()) {
      backend.present();
      x11.sync();
      return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(SdlBackend, WindowShowsTheCanvasScaledAndStretched) {
  test::XvfbServer server;
  if (server.display().empty()) {
    GTEST_SKIP() << "no X server could be started: " << server.whyNot();
  }
  setenv("DISPLAY", server.display().c_str(), 1);
  setenv("SDL_VIDEODRIVER", "x11", 1);
  keepClientLibrariesLoaded();

  SdlOptions options;
  options.scale = 1;
  std::string error;
  auto backend = SdlBackend::open(options, &error);
  ASSERT_TRUE(backend) << error;
  test::X11Reader x11(server.display());
  ASSERT_TRUE(x11.ok());
  const unsigned long window = backend->x11Window();
  ASSERT_NE(window, 0u);

  Canvas& screen = backend->screen();
  screen.setBackgroundColour(colour::kBlue);
  screen.clear();
  screen.setFillStyle(FillStyle::Solid, colour::kRed);
  screen.bar(100, 100, 199, 149);
  screen.setColour(colour::kYellow);
  screen.line(0, 479, 639, 479);
  std::vector<Event> seen;
  ASSERT_TRUE(pumpUntil(*backend, x11, seen, [&] { return x11.viewable(window); }));
  {
    const auto shot = x11.grab(window);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 480);
    EXPECT_EQ(shot->at(10, 10), rgbOf(screen, colour::kBlue));
    EXPECT_EQ(shot->at(100, 100), rgbOf(screen, colour::kRed));
    EXPECT_EQ(shot->at(199, 149), rgbOf(screen, colour::kRed));
    EXPECT_EQ(shot->at(200, 150), rgbOf(screen, colour::kBlue));
    EXPECT_EQ(shot->at(320, 479), rgbOf(screen, colour::kYellow));
  }

  // 640x350 is shown 640x480: canvas rows 300..349 fill window rows from
  // 300 * 480 / 350 = 411.4 to the bottom.
  ASSERT_TRUE(backend->setScreenMode(1));
  EXPECT_EQ(screen.height(), 350);
  screen.setBackgroundColour(colour::kBlack);
  screen.clear();
  screen.setFillStyle(FillStyle::Solid, colour::kLightGreen);
  screen.bar(0, 300, 639, 349);
  pumpUntil(*backend, x11, seen, [&] {
    const auto shot = x11.grab(window);
    return shot && shot->height == 480;
  });
  {
    const auto shot = x11.grab(window);
    ASSERT_TRUE(shot);
    ASSERT_EQ(shot->width, 640);
    ASSERT_EQ(shot->height, 480);
    EXPECT_EQ(shot->at(320, 405), rgbOf(screen, colour::kBlack));
    EXPECT_EQ(shot->at(320, 418), rgbOf(screen, colour::kLightGreen));
    EXPECT_EQ(shot->at(320, 479), rgbOf(screen, colour::kLightGreen));
  }
  // The pointer put at a screen pixel comes back as a move to that pixel
  // through the stretched picture.
  seen.clear();
  backend->setMousePosition(320, 300);
  EXPECT_TRUE(pumpUntil(*backend, x11, seen, [&] {
    return !seen.empty() && seen.back().kind == EventKind::MouseMove;
  }));
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back().mouse.x, 320);
  EXPECT_EQ(seen.back().mouse.y, 300);
  EXPECT_EQ(backend->mousePosition(), (Point{320, 300}));

  backend->setMouseCursor(CursorShape::Cross);
  EXPECT_EQ(backend->mouseCursor(), CursorShape::Cross);
}

}  // namespace
}  // namespace velmo
