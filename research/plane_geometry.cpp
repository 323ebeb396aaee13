/*
 * Range and triangle tests that also accept points slightly outside, by a margin relative to the
 * tested length.
 */
#include "research/plane_geometry.h"

#include <algorithm>
#include <cmath>

namespace velmo {

bool InRange(double v, double a, double b) {
  // Zero when a equals b: then only that very value passes.
  const double margin = 0.001 * std::fabs(b - a);
  return v >= std::min(a, b) - margin && v <= std::max(a, b) + margin;
}

bool InRange(PlanePoint v, PlanePoint a, PlanePoint b) {
  if (std::fabs(b.x - a.x) >= std::fabs(b.y - a.y)) return InRange(v.x, a.x, b.x);
  return InRange(v.y, a.y, b.y);
}

bool InTriangle(PlanePoint p, PlanePoint a, PlanePoint b, PlanePoint c) {
  const double dx = p.x - a.x, dy = p.y - a.y;   // a towards p
  const double ex = c.x - b.x, ey = c.y - b.y;   // b towards c
  const double denominator = dx * ey - dy * ex;
  if (denominator == 0) {
    return Collinear(p, b, c) && InRange(p, b, c);
  }
  // With a (0,0), b (4,0), c (0,4) and p (1,1) the denominator is 8, s is 16 / 8 = 2 and the
  // meeting point (2,2), so p is inside.
  const double s = ((b.x - a.x) * ey - (b.y - a.y) * ex) / denominator;
  const PlanePoint meeting{a.x + s * dx, a.y + s * dy};
  return InRange(meeting, b, c) && InRange(p, a, meeting);
}

}  // namespace velmo
