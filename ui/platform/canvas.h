#pragma once
// An 8-bit indexed framebuffer with the drawing operations the program uses:
// a viewport with clipping and origin, patterned thin and thick lines in copy
// or exclusive-or mode, pattern-filled bars and polygons, text in the 8x8
// code page 866 screen font (or its condensed half-width form), and reading
// pixels back.
//
// Coordinates of drawing operations are relative to the viewport's top-left
// corner; corners of rectangles and bars are inclusive. With clipping on,
// nothing is drawn outside the viewport; drawing never touches pixels
// outside the canvas. Colours are palette indices, reduced to the canvas's
// colour count (index & 15 on a 16-colour canvas).

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "ui/platform/draw_style.h"
#include "ui/platform/palette.h"
#include "ui/platform/screen_mode.h"

namespace velmo {

struct Point {
  int x = 0;
  int y = 0;
  friend bool operator==(const Point&, const Point&) = default;
};

// Inclusive corners in canvas coordinates. The corners may lie off the
// canvas (a view partly scrolled out): the origin stays where it is and
// drawing is clipped to the part on the canvas.
struct Viewport {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool clip = true;
  friend bool operator==(const Viewport&, const Viewport&) = default;
};

// Everything set by the set… operations, to save and restore around drawing.
struct DrawState {
  Viewport viewport;
  std::uint8_t colour = 15;
  std::uint8_t backgroundColour = 0;
  LineStyle lineStyle = LineStyle::Solid;
  std::uint16_t linePattern = kSolidPattern;
  LineWidth lineWidth = LineWidth::Thin;
  WriteMode writeMode = WriteMode::Copy;
  FillStyle fillStyle = FillStyle::Solid;
  FillPattern fillPattern = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  std::uint8_t fillColour = 15;
  TextHorizontal textHorizontal = TextHorizontal::Left;
  TextVertical textVertical = TextVertical::Top;
  FontKind font = FontKind::Normal;
  Point position;  // the current position of moveTo / lineTo, viewport-relative
};

class Canvas {
 public:
  // A canvas of the given size (at least 1x1) with 16 or 256 colours, filled
  // with colour 0, the viewport the whole canvas, the standard palette.
  Canvas(int width, int height, int colours = 16);
  explicit Canvas(const ScreenMode& mode) : Canvas(mode.width, mode.height, mode.colours) {}

  int width() const { return width_; }
  int height() const { return height_; }
  int colourCount() const { return colourMask_ + 1; }

  const Palette& palette() const { return palette_; }
  void setPalette(const Palette& palette) { palette_ = palette; }

  // Raw pixel rows, width() bytes each, top row first.
  const std::uint8_t* row(int y) const { return pixels_.data() + y * width_; }
  std::uint8_t* row(int y) { return pixels_.data() + y * width_; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }

  // --- state ---------------------------------------------------------------
  const DrawState& state() const { return state_; }
  // Restores a state taken with state().
  void setState(const DrawState& state);
  // Resets every setting to the defaults of a new canvas.
  void resetState();

  // Sets the viewport (canvas coordinates, inclusive corners in any order)
  // and moves the current position to its origin.
  void setViewport(int left, int top, int right, int bottom, bool clip = true);
  void resetViewport();  // the whole canvas, clipping on
  const Viewport& viewport() const { return state_.viewport; }

  void setColour(std::uint8_t colour);
  std::uint8_t colour() const { return state_.colour; }
  void setBackgroundColour(std::uint8_t colour);
  std::uint8_t backgroundColour() const { return state_.backgroundColour; }
  // The pattern is used only with LineStyle::User.
  void setLineStyle(LineStyle style, std::uint16_t userPattern = kSolidPattern,
                    LineWidth width = LineWidth::Thin);
  void setWriteMode(WriteMode mode) { state_.writeMode = mode; }
  // The pattern is used only with FillStyle::User.
  void setFillStyle(FillStyle style, std::uint8_t colour);
  void setFillPattern(const FillPattern& pattern, std::uint8_t colour);
  void setTextJustify(TextHorizontal horizontal, TextVertical vertical);
  void setFont(FontKind font) { state_.font = font; }

  // --- drawing -------------------------------------------------------------
  // Fills the whole canvas with the background colour; the viewport stays.
  void clear();
  // Fills the viewport (its part on the canvas) with the background colour;
  // the position goes to 0, 0.
  void clearViewport();

  void putPixel(int x, int y, std::uint8_t colour);
  // The pixel at a viewport position; 0 outside the canvas.
  std::uint8_t getPixel(int x, int y) const;

  // A line in the current colour, style, width and write mode, both ends
  // included; the pattern starts afresh at the first end.
  void line(int x1, int y1, int x2, int y2);
  void moveTo(int x, int y) { state_.position = {x, y}; }
  // A line from the current position, which then moves to the end point.
  void lineTo(int x, int y);
  const Point& position() const { return state_.position; }

  // The outline of a rectangle with the current line settings; each pixel of
  // the outline is written once, so Xor drawing shows the corners too.
  void rectangle(int left, int top, int right, int bottom);
  // A filled rectangle in the fill pattern, colour and background colour.
  void bar(int left, int top, int right, int bottom);
  // The closed outline through the points with the current line settings.
  void drawPolygon(std::span<const Point> points);
  // The polygon filled with the fill pattern (inside and boundary, even-odd
  // rule for self-intersecting outlines); draws no outline of its own.
  void fillPolygon(std::span<const Point> points);

  // Code page 866 text in the current colour at x, y placed by the text
  // justification; only the set pixels of the glyphs are drawn.
  void outTextXY(int x, int y, std::string_view text);
  // Text at the current position; with left justification the position
  // moves past the text.
  void outText(std::string_view text);
  int textWidth(std::string_view text) const;   // pixels in the current font
  int textHeight(std::string_view text) const;  // 8 for both fonts

  // Copies a rectangle of another canvas (canvas coordinates of the source;
  // the part outside the source is skipped) to the viewport position x, y,
  // clipped as drawing is. The source may be this canvas only when the two
  // rectangles do not overlap.
  void copyFrom(const Canvas& source, int sourceX, int sourceY, int width, int height, int x,
                int y);

 private:
  struct Clip {
    int left, top, right, bottom;
  };
  Clip clipRect() const;
  void plot(int x, int y, std::uint8_t colour, WriteMode mode, const Clip& clip);
  void patternedLine(int x1, int y1, int x2, int y2, int& step, const Clip& clip,
                     bool excludeEnd = false);
  void fillSpan(int y, int x1, int x2, const Clip& clip);
  std::uint8_t reduce(std::uint8_t colour) const {
    return static_cast<std::uint8_t>(colour & colourMask_);
  }

  int width_;
  int height_;
  int colourMask_;
  std::vector<std::uint8_t> pixels_;
  Palette palette_;
  DrawState state_;
};

}  // namespace velmo
