/*
 * Draws a graph view into the canvas's viewport, either whole or by adding the blocks recorded
 * since the last drawing. DrawGraph resets ranges and factors and forces a rebuild;
 * DrawGraphIncremental keeps them and lets DrawPicture decide. DrawPicture lays out the plot,
 * compares the data with the ranges shown, draws frame and curves, and leaves in DrawCursor the
 * block where the next drawing resumes.
 */
#include "graphs/graph_draw.h"

#include <utility>

#include "graphs/curve_groups.h"
#include "graphs/graph_curves.h"
#include "graphs/graph_frame.h"
#include "graphs/graph_layout.h"
#include "graphs/graph_mapping.h"
#include "graphs/readable_ranges.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

bool SamePlot(const PixelRect& a, const PixelRect& b) {
  return a.Left == b.Left && a.Top == b.Top && a.Right == b.Right && a.Bottom == b.Bottom;
}

// Each range is turned inside out, minimum above maximum, so it holds nothing until new data set
// it. User scale factors are kept, and curves without one start again at 1.
void ResetForFullRedraw(TGraphView& view) {
  GraphSettings& s = view.Settings();
  for (ShownRange& r : view.Shown) {
    r.Min = RangeLimit();
    r.Max = -RangeLimit();
  }
  s.DisplayScale[0] = 1;
  s.CurveScale[0] = 1;
  s.XMin = s.YMin = s.ZMin = RangeLimit();
  s.XMax = s.YMax = s.ZMax = -RangeLimit();
  for (int i = 0; i < view.CurveCount; ++i) {
    const auto e = static_cast<std::size_t>(i) + 1;
    s.DisplayScale[e] = s.CurveScale[e] != 0 ? s.CurveScale[e] : 1.0f;
  }
  view.DrawCursor = view.SampleList();
  view.DrawnCount = 0;
}

// Both ways out of DrawPicture after drawing pass through here, so the cursor and the drawn count
// stay in step.
void FinishDrawing(TGraphView& view, RecordIndex cursor) {
  view.DrawCursor = cursor;
  view.DrawnCount = cursor == kNoRecord ? 0 : cursor;
  view.store.ClearStopAtCurrent();
  view.ReadoutX = 0;
}

// The common drawing routine.
DrawOutcome DrawPicture(TGraphView& view, Canvas& canvas, const DrawRequest& request, bool full) {
  if (view.store.SampleCount() == 0) return DrawOutcome::Nothing;
  const DrawState saved = canvas.state();
  const Viewport& port = canvas.viewport();
  const int width = port.right - port.left + 1;
  const int height = port.bottom - port.top + 1;
  const GraphSettings& s = view.Settings();
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  canvas.setBackgroundColour(0);

  // Trimming comes before grouping, so that the visible curves counted for the layout are exactly
  // those in the groups.
  TrimCurveGroups(view);
  const std::vector<CurveGroup> groups = CurveGroups(view);
  // The step spans the gaps between samples, not the samples: 11 samples from 0 to 5 give 5 / 10 =
  // 0.5. Fewer than two samples have no gap, and the test also avoids dividing by zero.
  view.TimeStep = s.SampleCount < 2 ? 0.0f : (s.TimeMax - s.TimeMin) / static_cast<float>(s.SampleCount - 1);
  // Reached for instance in triples with only two curves visible, since trimming then hides both.
  if (groups.empty()) {
    canvas.clearViewport();
    FinishDrawing(view, view.SampleTail());
    canvas.setState(saved);
    return DrawOutcome::Rebuilt;
  }

  // Kept before Plot is overwritten, because a moved or resized plot forces a rebuild.
  const PixelRect previousPlot = view.Plot;
  view.Plot = PlotRectangle({width, height, view.OrderMode, !view.GraphTitle().empty(), s.LegendOff == 0,
                             VisibleCurveCount(view), canvas.textHeight("0")});
  const DivisionCounts divisions = GridDivisions(view.Plot, canvas);
  ComputeDataExtents(view, groups);

  const RecordIndex tail = view.SampleTail();
  const bool cursorValid = view.DrawCursor >= 0 && view.DrawCursor <= tail;
  const bool rebuild = full || !cursorValid || !SamePlot(previousPlot, view.Plot) ||
                       !ExtentsInsideShown(view, groups);
  // Drawing stops at the block written last when a later member of a family
  // of curves is being recorded; a rebuilt picture still shows every block.
  const RecordIndex stop = view.StopAtLast() && view.NewBlock() >= 0 && view.NewBlock() <= tail ? view.NewBlock() : tail;
  // The cursor block was already drawn and serves as the starting point: with the cursor at 9 and
  // the tail at 12, the new lines run from 9 to 12 without a gap.
  RecordIndex from = cursorValid ? view.DrawCursor : view.SampleList();
  RecordIndex to = std::max(stop, from);
  if (rebuild) {
    ComputeReadableRanges(view, groups, divisions, request, canvas, width);
    canvas.clearViewport();
    if (order <= kOrderTrack) DrawGrid(view, canvas, width);
    DrawAxes(view, canvas);
    DrawTitle(view, canvas, width);
    DrawLegend(view, groups, canvas, width, height);
    from = view.SampleList();
    to = tail;
  }
  if (order != kOrderAcsonometr) DrawCurves(view, groups, canvas, from, to);
  // After a rebuild the cursor goes to stop, even if later blocks were drawn, so the next
  // incremental drawing continues from the block written last.
  FinishDrawing(view, rebuild ? stop : to);
  if (rebuild && view.MarksShown != 0) PlaceMarks(view, groups);
  canvas.setState(saved);
  return rebuild ? DrawOutcome::Rebuilt : DrawOutcome::Extended;
}

}  // namespace

DrawOutcome DrawGraph(TGraphView& view, Canvas& canvas) {
  if (view.store.SampleCount() == 0) return DrawOutcome::Nothing;
  ResetForFullRedraw(view);
  return DrawPicture(view, canvas, DrawRequest{}, true);
}

DrawOutcome DrawGraphIncremental(TGraphView& view, Canvas& canvas, DrawRequest request) {
  if (request.Upper < request.Lower) std::swap(request.Lower, request.Upper);
  return DrawPicture(view, canvas, request, false);
}

void CanvasGraphPainter::DrawIncremental(TGraphView& view, double lower, double upper, float headroom) {
  last_ = DrawGraphIncremental(view, canvas_, {static_cast<float>(lower), static_cast<float>(upper), headroom});
}

}  // namespace velmo
