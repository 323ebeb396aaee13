// Canvas state, pixels, clearing and copying. Lines, fills and text live in
// canvas_lines.cpp, canvas_fill.cpp and canvas_text.cpp.
#include "ui/platform/canvas.h"

#include <algorithm>
#include <cstring>

namespace velmo {

// The pixel count is taken from the limited members, not the arguments, so a width of 0 still
// gives one column; this relies on width_ and height_ being declared before pixels_. More than 16
// colours means 256.
Canvas::Canvas(int width, int height, int colours)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      colourMask_(colours > 16 ? 255 : 15),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_), 0),
      palette_(colours > 16 ? standardPalette256() : standardPalette16()) {
  resetState();
}

void Canvas::resetState() {
  state_ = DrawState{};
  // A default DrawState has a viewport of the single pixel 0, 0, so it must be widened to the
  // canvas here.
  state_.viewport = {0, 0, width_ - 1, height_ - 1, true};
}

void Canvas::setState(const DrawState& state) {
  state_ = state;
  const Viewport& v = state.viewport;
  setViewport(v.left, v.top, v.right, v.bottom, v.clip);
  // setViewport has just moved the position to 0, 0, so the saved one is put back after it. The
  // colours are reduced again because the state may come from a canvas with more colours: 200
  // becomes 200 & 15 = 8.
  state_.position = state.position;
  state_.colour = reduce(state.colour);
  state_.backgroundColour = reduce(state.backgroundColour);
  state_.fillColour = reduce(state.fillColour);
}

void Canvas::setViewport(int left, int top, int right, int bottom, bool clip) {
  if (left > right) std::swap(left, right);
  if (top > bottom) std::swap(top, bottom);
  state_.viewport = {left, top, right, bottom, clip};
  state_.position = {0, 0};
}

void Canvas::resetViewport() { setViewport(0, 0, width_ - 1, height_ - 1, true); }

void Canvas::setColour(std::uint8_t colour) { state_.colour = reduce(colour); }

void Canvas::setBackgroundColour(std::uint8_t colour) { state_.backgroundColour = reduce(colour); }

void Canvas::setLineStyle(LineStyle style, std::uint16_t userPattern, LineWidth width) {
  state_.lineStyle = style;
  state_.linePattern = style == LineStyle::User ? userPattern : linePattern(style);
  state_.lineWidth = width;
}

void Canvas::setFillStyle(FillStyle style, std::uint8_t colour) {
  state_.fillStyle = style;
  // With FillStyle::User the pattern already in the state stays, and only the colour changes.
  if (style != FillStyle::User) state_.fillPattern = fillPattern(style);
  state_.fillColour = reduce(colour);
}

void Canvas::setFillPattern(const FillPattern& pattern, std::uint8_t colour) {
  state_.fillStyle = FillStyle::User;
  state_.fillPattern = pattern;
  state_.fillColour = reduce(colour);
}

void Canvas::setTextJustify(TextHorizontal horizontal, TextVertical vertical) {
  state_.textHorizontal = horizontal;
  state_.textVertical = vertical;
}

Canvas::Clip Canvas::clipRect() const {
  // The part of the viewport on the canvas; empty (left > right or
  // top > bottom) when the viewport lies outside it.
  const Viewport& v = state_.viewport;
  // Without clipping the canvas itself is still the limit, which keeps plot inside pixels_.
  if (!v.clip) return {0, 0, width_ - 1, height_ - 1};
  return {std::max(v.left, 0), std::max(v.top, 0), std::min(v.right, width_ - 1),
          std::min(v.bottom, height_ - 1)};
}

void Canvas::plot(int x, int y, std::uint8_t colour, WriteMode mode, const Clip& clip) {
  // x, y are canvas coordinates here.
  if (x < clip.left || x > clip.right || y < clip.top || y > clip.bottom) return;
  std::uint8_t& p = pixels_[static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) +
                            static_cast<std::size_t>(x)];
  // Drawing the same colour twice with Xor brings the old pixel back: 5 ^ 15 = 10, then 10 ^ 15 =
  // 5.
  p = mode == WriteMode::Xor ? static_cast<std::uint8_t>(p ^ colour) : colour;
}

void Canvas::clear() {
  std::fill(pixels_.begin(), pixels_.end(), state_.backgroundColour);
  state_.position = {0, 0};
}

void Canvas::clearViewport() {
  const Viewport& v = state_.viewport;
  const int left = std::max(v.left, 0);
  const int right = std::min(v.right, width_ - 1);
  // The left <= right test matters when the viewport lies beside the canvas: a negative width
  // would turn into a huge size_t in memset.
  for (int y = std::max(v.top, 0); y <= std::min(v.bottom, height_ - 1) && left <= right; ++y) {
    std::memset(row(y) + left, state_.backgroundColour, static_cast<std::size_t>(right - left + 1));
  }
  state_.position = {0, 0};
}

void Canvas::putPixel(int x, int y, std::uint8_t colour) {
  plot(x + state_.viewport.left, y + state_.viewport.top, reduce(colour), WriteMode::Copy,
       clipRect());
}

std::uint8_t Canvas::getPixel(int x, int y) const {
  x += state_.viewport.left;
  y += state_.viewport.top;
  // The limit is the canvas, not the viewport, so pixels outside the viewport can be read even
  // with clipping on.
  if (x < 0 || x >= width_ || y < 0 || y >= height_) return 0;
  return row(y)[x];
}

void Canvas::copyFrom(const Canvas& source, int sourceX, int sourceY, int width, int height,
                      int x, int y) {
  // Limit the source rectangle to the source canvas, moving the target along.
  if (sourceX < 0) {
    // The width and target use the old sourceX, so it is zeroed last: sourceX -3, width 10, x 5
    // become 0, 7, 8.
    width += sourceX;
    x -= sourceX;
    sourceX = 0;
  }
  if (sourceY < 0) {
    height += sourceY;
    y -= sourceY;
    sourceY = 0;
  }
  // A source corner beyond the right or bottom edge makes the size zero or negative here, and the
  // next test ends the copy.
  width = std::min(width, source.width_ - sourceX);
  height = std::min(height, source.height_ - sourceY);
  if (width <= 0 || height <= 0) return;

  const Clip clip = clipRect();
  int left = x + state_.viewport.left;
  int top = y + state_.viewport.top;
  // From here on the target is in canvas coordinates, with inclusive corners; left and top keep
  // the unclipped corner so that the source offset can be worked out.
  const int x0 = std::max(left, clip.left);
  const int y0 = std::max(top, clip.top);
  const int x1 = std::min(left + width - 1, clip.right);
  const int y1 = std::min(top + height - 1, clip.bottom);
  if (x0 > x1 || y0 > y1) return;
  const std::size_t count = static_cast<std::size_t>(x1 - x0 + 1);
  for (int ty = y0; ty <= y1; ++ty) {
    // Whatever was clipped off the target is skipped in the source too: with left -4 and x0 0,
    // reading starts 4 pixels further right.
    const std::uint8_t* from = source.row(sourceY + (ty - top)) + sourceX + (x0 - left);
    std::uint8_t* to = row(ty) + x0;
    // Bytes can be copied unchanged unless a 256-colour source goes to a 16-colour canvas; there
    // each index must be reduced to stay within the palette range.
    if (colourMask_ == 255 || source.colourMask_ == colourMask_) {
      std::memmove(to, from, count);
    } else {
      for (std::size_t i = 0; i < count; ++i) to[i] = reduce(from[i]);
    }
  }
}

}  // namespace velmo
