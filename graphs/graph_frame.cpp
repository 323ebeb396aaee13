/*
 * Draws everything around the curves on a Canvas: grid with tick labels, axes, title and legend.
 * Each drawing function reads a view whose plot rectangle, shown ranges and display factors must
 * already be set, and none of them changes the view. Line style, colour and text justification are
 * state of the canvas that carries over from call to call, so each function sets what it needs
 * before it draws. LegendText and LegendLineY hold the wording and the row positions that
 * DrawLegend uses for both measuring and drawing.
 */
#include "graphs/graph_frame.h"

#include <algorithm>
#include <cmath>

#include "graphs/graph_mapping.h"
#include "graphs/tick_labels.h"
#include "model/core/format_real.h"
#include "ui/platform/text_fit.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

constexpr int kLegendLeft = 152;

void SetLine(Canvas& canvas, LineStyle style, LineWidth width, std::uint8_t colour,
             std::uint16_t pattern = kSolidPattern) {
  canvas.setLineStyle(style, pattern, width);
  canvas.setColour(colour);
}

void DrawIzometrAxes(const TGraphView& view, Canvas& canvas) {
  const PixelRect& p = view.Plot;
  const int ox = view.OriginX;
  const int oy = view.OriginY;
  // The same length m is used across and down, which makes the oblique axis a 45 degree line. The
  // smaller room left of or below the origin limits it: with 100 pixels below and 150 to the left,
  // m is 100 * 0.707 + 9, cut to 79.
  const int m = static_cast<int>(std::min(p.Bottom - oy, ox - p.Left) * 0.707 + 9);
  // Depth upwards, the vertical quantity to the right, the horizontal one
  // obliquely down to the left.
  canvas.line(ox, oy, ox, p.Top - 8);
  canvas.line(ox - 2, p.Top, ox, p.Top - 9);
  canvas.line(ox + 2, p.Top, ox, p.Top - 9);
  canvas.line(ox, oy, p.Right + 8, oy);
  canvas.line(p.Right, oy - 2, p.Right + 9, oy);
  canvas.line(p.Right, oy + 2, p.Right + 9, oy);
  const int ex = ox - m;
  const int ey = oy + m;
  canvas.line(ox, oy, ex, ey);
  canvas.line(ex, ey, ex + 8, ey - 5);
  canvas.line(ex, ey, ex + 5, ey - 8);
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  canvas.outTextXY(ox + 8, p.Top - 8, "Z");
  canvas.outTextXY(p.Right + 5, oy + 8, "Y");
  canvas.outTextXY(ox - m + 3, oy + m + 5, "X");
}

}  // namespace

void DrawGrid(const TGraphView& view, Canvas& canvas, int width) {
  const PixelRect& p = view.Plot;
  SetLine(canvas, LineStyle::User, LineWidth::Thin, kFrameColour, kGridPattern);

  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  for (const TickLabel& tick : HorizontalTickLabels(view)) {
    // Tick positions are offsets from the plot's low end, here the left edge.
    const int x = p.Left + tick.Position;
    canvas.line(x, p.Top, x, p.Bottom);
    canvas.outTextXY(HorizontalLabelLeft(x, canvas.textWidth(tick.Text), width), p.Bottom + 5, tick.Text);
  }

  // Right-aligned 4 pixels left of the plot; a label wider than the
  // margin starts at the view's left edge instead of losing its sign.
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Centre);
  for (const TickLabel& tick : VerticalTickLabels(view, canvas)) {
    // Screen y grows downwards, so vertical offsets are taken off the bottom edge.
    const int y = p.Bottom - tick.Position;
    canvas.line(p.Left, y, p.Right, y);
    canvas.outTextXY(VerticalLabelLeft(p.Left, canvas, tick.Text), y, tick.Text);
  }
}

void DrawAxes(const TGraphView& view, Canvas& canvas) {
  if ((view.Settings().AxesFlags & kAxesOff) != 0) return;
  const std::uint8_t order = DrawnOrder(view.OrderMode);
  if (order == kOrderAcsonometr) return;
  SetLine(canvas, LineStyle::Solid, LineWidth::Thick, kFrameColour);
  if (order == kOrderIzometr) {
    DrawIzometrAxes(view, canvas);
    return;
  }
  const PixelRect& p = view.Plot;
  const ShownRange& h = view.Shown[0];
  const ShownRange& v = view.Shown[1];
  // The pixel row of value 0, as a distance up from the bottom. With a 200 pixel high plot and a
  // range of -1..3, this is 200 / 4 * 1 = 50 pixels. It presumes a range that is not empty and
  // starts at or below 0; the subtraction is done in double so that large bounds do not overflow a
  // float.
  const int y0 = p.Bottom - RoundToPixel((p.Bottom - p.Top) / (static_cast<double>(v.Max) - v.Min) *
                                         std::fabs(v.Min));
  canvas.line(p.Left, y0, p.Right, y0);
  const int x0 = p.Left + RoundToPixel((p.Right - p.Left) / (static_cast<double>(h.Max) - h.Min) *
                                       std::fabs(h.Min));
  canvas.line(x0, p.Top, x0, p.Bottom);
}

void DrawTitle(const TGraphView& view, Canvas& canvas, int width) {
  const std::string& title = view.GraphTitle();
  // The title has only the margin above the plot, so it is left out when that margin is no taller
  // than the text.
  if (title.empty() || view.Plot.Top <= canvas.textHeight(title)) return;
  canvas.setColour(kTitleColour);
  canvas.setTextJustify(TextHorizontal::Centre, TextVertical::Centre);
  // FitEnd takes a number of characters, so the room is divided by the width of "0": a 320 pixel
  // view with 8 pixel characters leaves 312 / 8 = 39.
  canvas.outTextXY(width / 2, view.Plot.Top / 2, FitEnd(title, (width - 8) / canvas.textWidth("0")));
}

std::string LegendText(const TGraphView& view, const CurveGroup& group, bool compact) {
  std::string text(1, CurveNumber(group.Colour()));
  const int last = group.Last();
  // The oblique pictures name just the curve; no factor is given in their legend lines.
  if (DrawnOrder(view.OrderMode) >= kOrderIzometr) return text + ": " + view.CurveLegend(last);
  // Entry 0 of DisplayScale is the horizontal factor, so the factor of curve c is at c + 1.
  std::string factor = FormatReal(view.Settings().DisplayScale[static_cast<std::size_t>(last) + 1], 0, 8, 2);
  // The min turns a "not found" result into the full length, so a text of blanks only is emptied
  // and erase gets a valid count.
  if (compact) factor.erase(0, std::min(factor.find_first_not_of(' '), factor.size()));
  text += "x" + factor + " " + view.CurveLegend(last);
  // In a pair the last curve is the vertical quantity; the first, the horizontal one, follows in
  // parentheses.
  if (group.Size == 2) text += "(" + view.CurveLegend(group.First()) + ")";
  return text;
}

int LegendLineY(const TGraphView& view, int r, int textHeight) {
  // Rows are textHeight + 2 apart. With a plot bottom of 200 and text 8 high, row 0 starts at 217
  // and row 1 at 227.
  return view.Plot.Bottom + 9 + (r + 1) * textHeight + r * 2;
}

std::string FactorText(float factor) {
  const std::string digits = FormatReal(factor, 1, 9, 2);
  return "(x" + digits.substr(std::min(digits.find_first_not_of(' '), digits.size())) + ")";
}

void DrawLegend(const TGraphView& view, const std::vector<CurveGroup>& groups, Canvas& canvas,
                int width, int height) {
  const float factor = view.Settings().DisplayScale[0];
  const bool factorShown = DrawnOrder(view.OrderMode) <= kOrderTrack && factor != 1.0f;
  const std::string factorText = factorShown ? FactorText(factor) : std::string();
  const int cell = canvas.textWidth("0");
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  const int textHeight = canvas.textHeight("0");
  if (view.Settings().LegendOff == 0) {
    // The room of each line: to the view's right edge, and for the first
    // one clear of the factor at the right.
    auto roomOf = [&](int y) {
      int right = width - 4;
      // The factor's text ends at Bottom + 14 + textHeight, and row 0 starts 5 pixels above that,
      // so it gives up the factor's width plus one character. Row 1 starts textHeight + 2 lower
      // and keeps its full room with fonts at least 3 pixels high.
      if (factorShown && y < view.Plot.Bottom + 14 + textHeight) right -= canvas.textWidth(factorText) + cell;
      return (right - kLegendLeft) / cell;
    };
    // When a line does not fit, all lines lose the blanks before their
    // factors (so that they stay alike), and a line still too long ends in
    // "...".
    bool compact = false;
    for (const CurveGroup& g : groups) {
      const int y = LegendLineY(view, g.Ordinal, textHeight);
      // Leaving the loop here counts on groups in ascending Ordinal. The drawing loop stops by the
      // same test, so a row that is not drawn cannot make the others compact.
      if (y + textHeight > height) break;
      compact = compact || static_cast<int>(LegendText(view, g).size()) > roomOf(y);
    }
    for (const CurveGroup& g : groups) {
      const int y = LegendLineY(view, g.Ordinal, textHeight);
      if (y + textHeight > height) break;
      canvas.setColour(g.Colour());
      canvas.outTextXY(kLegendLeft, y, FitEnd(LegendText(view, g, compact), roomOf(y)));
    }
  }
  // The factor belongs to the horizontal axis and is drawn even when the legend is off.
  if (!factorShown) return;
  canvas.setColour(kFrameColour);
  canvas.setTextJustify(TextHorizontal::Right, TextVertical::Top);
  canvas.outTextXY(width - 4, view.Plot.Bottom + 14, factorText);
}

}  // namespace velmo
