#pragma once
// Points and rectangles in screen pixels. A rectangle holds its top-left
// corner `a` and the corner just past its bottom-right `b`, so its width is
// b.x - a.x and an empty rectangle has no pixels.

#include <algorithm>
#include <iosfwd>

namespace velmo {

struct TPoint {
  int x = 0;
  int y = 0;
  friend bool operator==(const TPoint&, const TPoint&) = default;
  TPoint operator+(const TPoint& o) const { return {x + o.x, y + o.y}; }
  TPoint operator-(const TPoint& o) const { return {x - o.x, y - o.y}; }
};

struct TRect {
  TPoint a;
  TPoint b;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : a{ax, ay}, b{bx, by} {}
  TRect(TPoint topLeft, TPoint bottomRight) : a(topLeft), b(bottomRight) {}

  int width() const { return b.x - a.x; }
  int height() const { return b.y - a.y; }
  TPoint size() const { return {width(), height()}; }
  bool isEmpty() const { return a.x >= b.x || a.y >= b.y; }
  bool contains(TPoint p) const { return p.x >= a.x && p.x < b.x && p.y >= a.y && p.y < b.y; }

  TRect& move(int dx, int dy) {
    a.x += dx; a.y += dy; b.x += dx; b.y += dy;
    return *this;
  }
  TRect& grow(int dx, int dy) {
    a.x -= dx; a.y -= dy; b.x += dx; b.y += dy;
    return *this;
  }
  TRect& intersect(const TRect& r) {
    a.x = std::max(a.x, r.a.x); a.y = std::max(a.y, r.a.y);
    b.x = std::min(b.x, r.b.x); b.y = std::min(b.y, r.b.y);
    return *this;
  }
  TRect& unite(const TRect& r) {
    a.x = std::min(a.x, r.a.x); a.y = std::min(a.y, r.a.y);
    b.x = std::max(b.x, r.b.x); b.y = std::max(b.y, r.b.y);
    return *this;
  }
  friend bool operator==(const TRect&, const TRect&) = default;
};

std::ostream& operator<<(std::ostream& os, const TPoint& p);
std::ostream& operator<<(std::ostream& os, const TRect& r);

}  // namespace velmo
