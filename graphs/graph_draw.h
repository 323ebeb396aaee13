#pragma once
// Drawing a graph view on a canvas: the full redraw, and the incremental
// drawing of what was recorded since the last drawing, which rebuilds the
// whole picture only when the data have left the ranges shown. The picture
// fills the canvas's viewport, so the same routine draws into a window,
// into a picture file and onto paper.

#include "graphs/graph_ranges.h"
#include "graphs/graph_view.h"

namespace velmo {

class Canvas;

enum class DrawOutcome {
  Nothing,   // no samples: nothing was drawn
  Rebuilt,   // the whole picture was drawn anew
  Extended,  // only the new blocks were added
};

// Draw: a full redraw from fresh ranges and factors.
DrawOutcome DrawGraph(TGraphView& view, Canvas& canvas);
// DrawIncremental(Lower, Upper, Headroom).
DrawOutcome DrawGraphIncremental(TGraphView& view, Canvas& canvas, DrawRequest request);

// Draws what a view records onto one canvas as it comes.
class CanvasGraphPainter : public GraphPainter {
 public:
  explicit CanvasGraphPainter(Canvas& canvas) : canvas_(canvas) {}
  void DrawIncremental(TGraphView& view, double lower, double upper, float headroom) override;
  // What the last drawing did.
  DrawOutcome LastOutcome() const { return last_; }

 private:
  Canvas& canvas_;
  DrawOutcome last_ = DrawOutcome::Nothing;
};

}  // namespace velmo
