#include "tests/support/xvfb_server.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cstdlib>
#include <string>

namespace velmo::test {

XvfbServer::XvfbServer() {
  // The software GL driver behind SDL's renderer starts a rasterizer pool,
  // a compute pool and a shader-cache writer, about thirty threads a window,
  // and joins them when the window closes. A test's picture needs none of
  // them. Under the sanitizers the leak checker's scan at exit once crashed
  // in a windowed test that had passed; whatever it tripped over, a process
  // that never had more than its own thread gives it the least to trip on.
  // The programs the tests start inherit these settings.
  setenv("LP_NUM_THREADS", "0", 0);
  setenv("MESA_SHADER_CACHE_DISABLE", "true", 0);
  int fds[2];
  if (pipe(fds) != 0) {
    whyNot_ = "cannot make a pipe for Xvfb";
    return;
  }
  pid_ = fork();
  if (pid_ < 0) {
    whyNot_ = "cannot fork for Xvfb";
    close(fds[0]);
    close(fds[1]);
    return;
  }
  if (pid_ == 0) {
    close(fds[0]);
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) {
      dup2(quiet, 1);
      dup2(quiet, 2);
    }
    const std::string fd = std::to_string(fds[1]);
    // -displayfd: Xvfb picks a free display number and writes it to the
    // pipe once it accepts connections, so parallel tests never collide.
    execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1280x1024x24", "-nolisten",
           "tcp", "-noreset", static_cast<char*>(nullptr));
    _exit(127);
  }
  close(fds[1]);
  std::string number;
  pollfd p{fds[0], POLLIN, 0};
  while (poll(&p, 1, 15000) > 0) {
    char c = 0;
    if (read(fds[0], &c, 1) != 1 || c == '\n') break;
    number += c;
  }
  close(fds[0]);
  if (number.empty()) {
    whyNot_ = "Xvfb did not start (is the xvfb package installed?)";
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
    pid_ = -1;
    return;
  }
  display_ = ":" + number;
}

XvfbServer::~XvfbServer() {
  if (pid_ > 0) {
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
  }
}

X11Reader::X11Reader(const std::string& display) : display_(XOpenDisplay(display.c_str())) {}

X11Reader::~X11Reader() {
  if (display_ != nullptr) XCloseDisplay(static_cast<Display*>(display_));
}

void X11Reader::sync() { XSync(static_cast<Display*>(display_), False); }

bool X11Reader::viewable(unsigned long window) {
  XWindowAttributes a;
  return XGetWindowAttributes(static_cast<Display*>(display_), window, &a) != 0 &&
         a.map_state == IsViewable;
}

std::optional<WindowPixels> X11Reader::grab(unsigned long window) {
  auto* display = static_cast<Display*>(display_);
  XWindowAttributes a;
  if (XGetWindowAttributes(display, window, &a) == 0) return std::nullopt;
  XImage* image = XGetImage(display, window, 0, 0, static_cast<unsigned>(a.width),
                            static_cast<unsigned>(a.height), AllPlanes, ZPixmap);
  if (image == nullptr) return std::nullopt;
  WindowPixels pixels;
  pixels.width = a.width;
  pixels.height = a.height;
  pixels.rgb.reserve(static_cast<std::size_t>(a.width) * static_cast<std::size_t>(a.height));
  // The server runs at 24 bits, TrueColor: the pixel value is 0xRRGGBB.
  for (int y = 0; y < a.height; ++y) {
    for (int x = 0; x < a.width; ++x) {
      pixels.rgb.push_back(static_cast<std::uint32_t>(XGetPixel(image, x, y) & 0xFFFFFF));
    }
  }
  XDestroyImage(image);
  return pixels;
}

}  // namespace velmo::test
