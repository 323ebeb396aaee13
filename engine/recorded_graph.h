#pragma once
// What the engine needs of a graph window while a model runs: the store its
// recorded series go into and the drawing of what was just recorded. The
// compiler knows a graph window as a GraphTarget; the engine reaches this
// wider interface from it by dynamic_cast, so a window that cannot record
// (a test fake of the compiler, for one) is simply not recorded into.

#include <cstdint>
#include <optional>

#include "model/graph_target.h"

namespace velmo {

class GraphStore;

// The abscissa range a time graph is drawn against while it is recorded.
struct AbscissaRange {
  double start = 0;
  double stop = 0;
};

class RecordedGraph : public GraphTarget {
 public:
  // The store of recorded series this window owns.
  virtual GraphStore& graphStore() = 0;
  // Draws the points recorded since the last drawing; a time graph is given
  // the recording window of its output as its abscissa range, the other
  // orders none.
  virtual void drawNewPoints(const std::optional<AbscissaRange>& range) = 0;
  // The next incremental drawing starts again from the first record.
  virtual void rewindDrawing() = 0;
  // The view's axes flags (zero values are left out of the ranges when
  // bit 1 or bit 2 is set).
  virtual std::uint8_t axesFlags() const = 0;
};

}  // namespace velmo
