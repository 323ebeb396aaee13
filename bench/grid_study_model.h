#pragma once

// The small study the research benchmarks compute: a 64 x 64 grid of gains
// over a second-order loop, two criteria.

namespace velmo::bench {

inline constexpr const char* kGridStudyModel = R"(k FOR (0.1, 6.4, 0.1);
  d FOR (0.1, 6.4, 0.1);
    t FOR (0, 2, 0.01);
      w  V(0, 1);
      e  SUM(1, -1) (w y);
      u  U(k*d) (e);
      y  L(1/p2+0.5p+1) (u);
      mx MAXIN(0, 100) (y);
    next;
    RESEARCH mx, y;
  next;
next;
)";

}  // namespace velmo::bench
