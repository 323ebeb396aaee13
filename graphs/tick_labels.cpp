/*
 * Builds the tick labels of the horizontal and vertical axes and judges whether they can be read.
 * Positions and texts come from the view's Shown, ShownDivisions, PixelScale and Plot, so these
 * must be computed before any call that takes a view. The readability tests build their labels
 * with the same functions that callers get them from, so both see the same texts.
 */
#include "graphs/tick_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "graphs/graph_mapping.h"
#include "model/core/format_real.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

// A value in fixed notation with the decimals, at least 4 characters wide;
// a value that rounds to zero reads 0, never -0.
std::string FixedLabel(float value, int decimals) {
  const double unit = std::pow(10.0, decimals);
  // With 1 decimal, -0.04 scales to 0.4 and rounds to 0, so the value is replaced by a plain 0
  // before formatting.
  if (std::round(std::fabs(static_cast<double>(value)) * unit) == 0) value = 0;
  if (decimals > 0) return FormatReal(value, 0, 4, -decimals);
  // No decimals: the value rounded half away from zero, its sign kept.
  char digits[64];
  // Rounding comes before printing because %.0f alone may round a half to even: 2.5 has to read 3,
  // not 2.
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

// Ticks 0..divisions at i·step from the axis' minimum; a tick on the pixel of
// the one before it is left out.
std::vector<TickLabel> Ticks(const ShownRange& range, int divisions, float pixelsPerUnit, int decimals) {
  std::vector<TickLabel> ticks;
  int previous = 0;
  for (int i = 0; i <= divisions; ++i) {
    // Multiplying by i, rather than adding the step repeatedly, keeps rounding errors from piling
    // up along the axis.
    const float offset = static_cast<float>(i) * range.Step;
    const int position = RoundToPixel(static_cast<double>(offset) * pixelsPerUnit);
    if (i > 0 && position == previous) continue;
    previous = position;
    ticks.push_back({position, FixedLabel(offset + range.Min, decimals)});
  }
  return ticks;
}

std::string_view Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  return first == std::string::npos ? std::string_view() : std::string_view(text).substr(first);
}

// Comparing neighbours is enough, since tick values rise along the axis and equal texts therefore
// stand side by side.
bool NoTwoAlike(const std::vector<TickLabel>& ticks) {
  for (std::size_t i = 1; i < ticks.size(); ++i) {
    if (Trimmed(ticks[i].Text) == Trimmed(ticks[i - 1].Text)) return false;
  }
  return true;
}

}  // namespace

std::vector<TickLabel> HorizontalTickLabels(const TGraphView& view) {
  const ShownRange& h = view.Shown[0];
  return Ticks(h, view.ShownDivisions[0], view.PixelScale[0], h.Step < 0.09f ? 2 : 1);
}

std::vector<TickLabel> VerticalTickLabels(const TGraphView& view, const Canvas& canvas) {
  return Ticks(view.Shown[1], view.ShownDivisions[1], view.PixelScale[1], VerticalLabelDecimals(view, canvas));
}

int HorizontalLabelLeft(int x, int textWidth, int viewWidth) {
  const int left = x - textWidth / 2;
  // For x 95, a text 20 wide and a view of 100, left 85 is pulled back to 80. A text wider than
  // the view starts at 0 and still sticks out on the right.
  return std::max(0, std::min(left, viewWidth - textWidth));
}

int VerticalLabelLeft(int plotLeft, const Canvas& canvas, const std::string& text) {
  const int left = plotLeft - 4 - canvas.textWidth(text);
  const int blanks = canvas.textWidth(text) - canvas.textWidth(Trimmed(text));
  // The leading blanks may hang outside the view. With plotLeft 10 and a text 32 wide, 16 of it
  // blank, left is -26 and the digits would start at -10; returning -16 starts them at 0.
  return left + blanks < 0 ? -blanks : left;
}

bool HorizontalLabelsReadable(const TGraphView& view, const Canvas& canvas, int viewWidth) {
  const std::vector<TickLabel> ticks = HorizontalTickLabels(view);
  if (!NoTwoAlike(ticks)) return false;
  // Far enough left that the first label passes the gap test, yet adding 2 cannot overflow.
  int previousRight = -1 << 30;
  for (const TickLabel& t : ticks) {
    const int width = canvas.textWidth(t.Text);
    const int left = HorizontalLabelLeft(view.Plot.Left + t.Position, width, viewWidth);
    if (left + width > viewWidth) return false;
    // The visible digits begin after the blanks in front.
    const int shownLeft = left + canvas.textWidth(t.Text.substr(0, t.Text.size() - Trimmed(t.Text).size()));
    // At least 2 pixels must separate the digits from the label before; overlapping blanks do no
    // harm.
    if (shownLeft < previousRight + 2) return false;
    previousRight = left + width;
  }
  return true;
}

bool VerticalLabelsReadable(const TGraphView& view, const Canvas& canvas) {
  const std::vector<TickLabel> ticks = VerticalTickLabels(view, canvas);
  if (!NoTwoAlike(ticks)) return false;
  // The same 4 pixel gap that VerticalLabelLeft leaves beside the plot. Only the digits have to
  // fit.
  const int room = view.Plot.Left - 4;
  return std::all_of(ticks.begin(), ticks.end(),
                     [&](const TickLabel& t) { return canvas.textWidth(Trimmed(t.Text)) <= room; });
}

}  // namespace velmo
