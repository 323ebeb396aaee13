#include "graphs/graph_frame.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphs/graph_mapping.h"
#include "model/core/format_real.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

// A tick label in fixed notation, at least 4 characters wide.
std::string TickLabel(float value, int decimals) {
  if (decimals > 0) return FormatReal(value, 0, 4, -decimals);
  // No decimals: the value rounded half away from zero, its sign kept.
  char digits[64];
  std::snprintf(digits, sizeof digits, "%.0f", std::fabs(std::round(static_cast<double>(value))));
  std::string text = (std::signbit(value) && value != 0 ? "-" : "") + std::string(digits);
  if (text.size() < 4) text.insert(0, 4 - text.size(), ' ');
  return text;
}

int VerticalLabelDecimals(const TGraphView& view, const Canvas& canvas) {
  const int margin = view.Plot.Left;
  const float step = view.Shown[1].Step;
  if (margin >= canvas.textWidth("0.000") + 4 && step < 0.009f) return 3;
  if (margin >= canvas.textWidth("0.00") + 4 && step < 0.09f) return 2;
  if (margin < canvas.textWidth("0.0") + 4) return 0;
  return 1;
}

void SetLine(Canvas& canvas, LineStyle style, LineWidth width, std::uint8_t colour,
             std::uint16_t pattern = kSolidPattern) {
  canvas.setLineStyle(style, pattern, width);
  canvas.setColour(colour);
}

// Ticks 0..divisions at i·step from the axis' minimum; a tick on the pixel of
// the one before it is not drawn again.
template <class DrawTick>
void ForEachTick(const ShownRange& range, int divisions, float pixelsPerUnit, DrawTick draw) {
  int previous = 0;
  for (int i = 0; i <= divisions; ++i) {
    const float offset = static_cast<float>(i) * range.Step;
    const int position = RoundToPixel(static_cast<double>(offset) * pixelsPerUnit);
    if (i > 0 && position == previous) continue;
    previous = position;
    draw(position, offset + range.Min);
  }
}

void DrawIzometrAxes(const TGraphView& view, Canvas& canvas) {
  const PixelRect& p = view.Plot;
  const int ox = view.OriginX;
  const int oy = view.OriginY;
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

void DrawGrid(const TGraphView& view, Canvas& canvas) {
  const PixelRect& p = view.Plot;
  SetLine(canvas, LineStyle::User, LineWidth::Thin, kFrameColour, kGridPattern);

  const ShownRange& h = view.Shown[0];
  const int hDecimals = h.Step < 0.09f ? 2 : 1;
  canvas.setTextJustify(TextHorizontal::Centre, TextVertical::Top);
  ForEachTick(h, view.ShownDivisions[0], view.PixelScale[0], [&](int position, float value) {
    const int x = p.Left + position;
    canvas.line(x, p.Top, x, p.Bottom);
    canvas.outTextXY(x, p.Bottom + 5, TickLabel(value, hDecimals));
  });

  const ShownRange& v = view.Shown[1];
  const int vDecimals = VerticalLabelDecimals(view, canvas);
  canvas.setTextJustify(TextHorizontal::Right, TextVertical::Centre);
  ForEachTick(v, view.ShownDivisions[1], view.PixelScale[1], [&](int position, float value) {
    const int y = p.Bottom - position;
    canvas.line(p.Left, y, p.Right, y);
    canvas.outTextXY(p.Left - 4, y, TickLabel(value, vDecimals));
  });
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
  const int y0 = p.Bottom - RoundToPixel((p.Bottom - p.Top) / (static_cast<double>(v.Max) - v.Min) *
                                         std::fabs(v.Min));
  canvas.line(p.Left, y0, p.Right, y0);
  const int x0 = p.Left + RoundToPixel((p.Right - p.Left) / (static_cast<double>(h.Max) - h.Min) *
                                       std::fabs(h.Min));
  canvas.line(x0, p.Top, x0, p.Bottom);
}

void DrawTitle(const TGraphView& view, Canvas& canvas, int width) {
  const std::string& title = view.GraphTitle();
  if (title.empty() || view.Plot.Top <= canvas.textHeight(title)) return;
  canvas.setColour(kTitleColour);
  canvas.setTextJustify(TextHorizontal::Centre, TextVertical::Centre);
  canvas.outTextXY(width / 2, view.Plot.Top / 2, title);
}

std::string LegendText(const TGraphView& view, const CurveGroup& group) {
  std::string text(1, CurveNumber(group.Colour()));
  const int last = group.Last();
  if (DrawnOrder(view.OrderMode) >= kOrderIzometr) return text + ": " + view.CurveLegend(last);
  text += "x" + FormatReal(view.Settings().DisplayScale[static_cast<std::size_t>(last) + 1], 0, 8, 2) + " " +
          view.CurveLegend(last);
  if (group.Size == 2) text += "(" + view.CurveLegend(group.First()) + ")";
  return text;
}

int LegendLineY(const TGraphView& view, int r, int textHeight) {
  return view.Plot.Bottom + 9 + (r + 1) * textHeight + r * 2;
}

void DrawLegend(const TGraphView& view, const std::vector<CurveGroup>& groups, Canvas& canvas,
                int width, int height) {
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  const int textHeight = canvas.textHeight("0");
  if (view.Settings().LegendOff == 0) {
    for (const CurveGroup& g : groups) {
      const int y = LegendLineY(view, g.Ordinal, textHeight);
      if (y + textHeight > height) break;
      canvas.setColour(g.Colour());
      canvas.outTextXY(152, y, LegendText(view, g));
    }
  }
  const float factor = view.Settings().DisplayScale[0];
  if (DrawnOrder(view.OrderMode) > kOrderTrack || factor == 1.0f) return;
  canvas.setColour(kFrameColour);
  canvas.setTextJustify(TextHorizontal::Right, TextVertical::Top);
  canvas.outTextXY(width - 4, view.Plot.Bottom + 14, "(x" + FormatReal(factor, 1, 9, 2) + ")");
}

}  // namespace velmo
