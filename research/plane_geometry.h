#pragma once
// Geometry of the research plane in the axes' own units: the orientation of
// three points, exact collinearity, the widened range test and the
// point-in-triangle test of the triangulation.

namespace velmo {

struct PlanePoint {
  double x = 0;
  double y = 0;
};

// Twice the signed area of p, q, r: positive when they run counter-clockwise.
inline double Orientation(PlanePoint p, PlanePoint q, PlanePoint r) {
  return (q.y - r.y) * p.x + (r.y - p.y) * q.x + (p.y - q.y) * r.x;
}

inline bool Collinear(PlanePoint p, PlanePoint q, PlanePoint r) {
  return (p.x - q.x) * (r.y - q.y) == (p.y - q.y) * (r.x - q.x);
}

// v between a and b, widened by 0.001 |b - a| on both sides.
bool InRange(double v, double a, double b);
// The same for a point on the segment a-b, tested on the coordinate in
// which the segment extends more.
bool InRange(PlanePoint v, PlanePoint a, PlanePoint b);

// p inside triangle (a, b, c): the line from a through p meets b-c within
// that segment, and p lies between a and that meeting point.
bool InTriangle(PlanePoint p, PlanePoint a, PlanePoint b, PlanePoint c);

}  // namespace velmo
