/*
 * Draws a graph on a canvas in memory and stores it as PNG. GraphPicture makes the image;
 * writeGraphPicture adds the file and the line that reports the outcome.
 */
#include "app/graph_picture.h"

#include <cstdio>

#include "graphs/graph_draw.h"
#include "graphs/graph_view.h"
#include "ui/platform/png_image.h"

namespace velmo {

Canvas GraphPicture(TGraphView& view, int width, int height) {
  Canvas canvas(width, height);
  canvas.clear();
  DrawGraph(view, canvas);
  return canvas;
}

bool writeGraphPicture(TGraphView& view, const std::string& path, int width, int height) {
  const Canvas canvas = GraphPicture(view, width, height);
  std::string error;
  if (!writePng(canvas, path, &error)) {
    // The reason is printed here, so a caller only has to act on the false result.
    std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
    return false;
  }
  std::printf("%s: picture %dx%d\n", path.c_str(), width, height);
  return true;
}

}  // namespace velmo
