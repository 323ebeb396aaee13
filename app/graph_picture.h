#pragma once
// The picture of a graph as a PNG file, drawn by the same routine as its
// window, for the command-line modes.

#include <string>

#include "ui/platform/canvas.h"

namespace velmo {

class TGraphView;

// The view drawn at width x height by the same routine as its window.
Canvas GraphPicture(TGraphView& view, int width, int height);

// Draws the view at width x height into `path`; prints "PATH: picture WxH"
// on standard output, or the failure on standard error and false.
bool writeGraphPicture(TGraphView& view, const std::string& path, int width, int height);

}  // namespace velmo
