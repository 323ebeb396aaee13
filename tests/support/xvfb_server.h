#pragma once
// A private X server for tests that open real windows: Xvfb started on a
// free display of its own choosing, stopped when the object goes away.

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace velmo::test {

class XvfbServer {
 public:
  XvfbServer();
  ~XvfbServer();
  XvfbServer(const XvfbServer&) = delete;
  XvfbServer& operator=(const XvfbServer&) = delete;

  // ":N", or empty when no server could be started (whyNot says why).
  const std::string& display() const { return display_; }
  const std::string& whyNot() const { return whyNot_; }

 private:
  pid_t pid_ = -1;
  std::string display_;
  std::string whyNot_;
};

// A window's pixels as the X server holds them, 0xRRGGBB each.
struct WindowPixels {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> rgb;
  std::uint32_t at(int x, int y) const {
    return rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(x)];
  }
};

// A client connection that reads windows back (X11 types stay in the .cpp,
// whose macros would clash with other headers).
class X11Reader {
 public:
  explicit X11Reader(const std::string& display);
  ~X11Reader();
  X11Reader(const X11Reader&) = delete;
  X11Reader& operator=(const X11Reader&) = delete;

  bool ok() const { return display_ != nullptr; }
  // Waits until the server has handled every request sent to it so far.
  void sync();
  bool viewable(unsigned long window);
  std::optional<WindowPixels> grab(unsigned long window);

 private:
  void* display_ = nullptr;
};

}  // namespace velmo::test
