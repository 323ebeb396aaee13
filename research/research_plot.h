#pragma once
// The research plane drawn on a canvas: the mapping of the two shown axes
// to the pixels of a view of W x H, the draw operation (scale grid and its
// labels, curves or triangles with isolines, node markers, the zone, the
// axis titles), single markers and triangles drawn while a round runs, and
// the label grid that the isolines fill for the legend labels.
//
// The canvas's viewport is the view's rectangle; every coordinate here is
// relative to the view.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "research/research_state.h"
#include "ui/platform/canvas.h"

namespace velmo {

inline constexpr int kLabelGridColumns = 61;
inline constexpr int kLabelGridRows = 56;
inline constexpr std::uint8_t kLabelCell = 255;

// A text label to put on the plot (view pixels, 8 pixels a character).
struct PlotLabel {
  int x = 0;
  int y = 0;
  std::string text;
  std::uint8_t colour = 0;
};

// The colour of a node marker in a state.
std::uint8_t MarkerColour(std::uint8_t state);

// The visible range of both shown axes before drawing: the whole ranges
// fitted to the nodes of the slice; while the zone is viewed, the zone.
void PrepareVisibleRange(ResearchState& research);
// ViewMin/ViewMax of an axis from the nodes in the slice, then rescaled.
void FitAxis(ResearchState& research, int axis);

class ResearchPlot {
 public:
  ResearchPlot(ResearchState& research, int width, int height);

  int width() const { return width_; }
  int height() const { return height_; }
  void resize(int width, int height);

  // Axis values to view pixels and back (clamped to the visible range).
  int Column(float x) const;
  int Row(float y) const;
  float ValueAtColumn(int column) const;
  float ValueAtRow(int row) const;
  Point NodePoint(const ResultNode& node) const;
  // Whether a view pixel lies inside the plot rectangle.
  bool InPlot(Point p) const;

  // The whole picture (the information panel is not part of it). False,
  // with nothing drawn, when neither shown axis has more than one grid
  // value.
  bool Draw(Canvas& canvas);
  // One marker or one triangle over what is already drawn, clipped to the
  // plot rectangle.
  void DrawMarker(Canvas& canvas, const ResultNode& node, std::uint8_t state);
  void DrawTriangleNow(Canvas& canvas, const Triangle& triangle, int colour);

  // The parts of the picture (drawing clipped as the caller set it).
  void DrawCurves(Canvas& canvas);
  void DrawTriangulation(Canvas& canvas);
  void DrawIsolines(Canvas& canvas, int k);

  // The labels command: the curve labels (when a shown axis is a
  // criterion; `free` tells whether a rectangle of the view is free) or
  // the isoline legend labels from the label grid of the last drawing.
  std::vector<PlotLabel> Labels(const std::function<bool(const PlotLabel&)>& free);
  std::vector<PlotLabel> PlaceLegendLabels();

  std::array<std::uint8_t, kLabelGridColumns * kLabelGridRows>& labelGrid() { return labelGrid_; }
  static int CellIndex(int column, int row) { return row + kLabelGridRows * column; }

 private:
  struct Clip {
    DrawState saved;
    Point shift;
  };
  Clip clipToPlot(Canvas& canvas) const;
  void unclip(Canvas& canvas, const Clip& clip) const;
  void drawScaleGrid(Canvas& canvas);
  void drawZone(Canvas& canvas);
  void drawAxisTitles(Canvas& canvas);
  void drawMarkers(Canvas& canvas, const NodeList& list, bool onlyFailed, Point shift);
  void drawTriangle(Canvas& canvas, const Triangle& triangle, int colour, Point shift);
  void markCells(Point from, Point to, int legendIndex);
  std::vector<PlotLabel> curveLabels(const std::function<bool(const PlotLabel&)>& free);

  ResearchState& research_;
  int width_;
  int height_;
  Point shift_;  // subtracted from view pixels while the plot clips
  std::array<std::uint8_t, kLabelGridColumns * kLabelGridRows> labelGrid_{};
};

}  // namespace velmo
