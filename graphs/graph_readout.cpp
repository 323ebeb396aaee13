/*
 * Maps a mouse column to a time and the visible curves' values there, then paints them below the
 * plot with a cursor line. ComputeReadout leaves the view unchanged and returns finished texts;
 * DrawReadout paints them and keeps the line's column in ReadoutX for its next call. The values
 * rest on the blocks lying TimeStep apart, counted from TimeMin.
 */
#include "graphs/graph_readout.h"

#include <algorithm>

#include "graphs/curve_groups.h"
#include "model/core/format_real.h"
#include "ui/platform/canvas.h"

namespace velmo {

namespace {

constexpr int kValueColumn = 72;
constexpr std::uint8_t kTimeColour = 10;
constexpr std::uint8_t kCursorColour = 7;

// The blocks around t: the last one passed (-1 for none) in the direction
// the times run.
RecordIndex LastPassed(const TGraphView& view, float t) {
  const GraphSettings& s = view.Settings();
  // Equal end times give no direction; -1 makes ValueAt take the first record.
  if (s.TimeMin == s.TimeMax) return -1;
  const bool ascending = s.TimeMin < s.TimeMax;
  RecordIndex passed = -1;
  for (RecordIndex k = 0; k < s.SampleCount; ++k) {
    // With TimeMin 0, TimeStep 0.5 and t 1.2, the times 0, 0.5 and 1.0 pass and 1.5 stops the
    // loop, giving 2.
    const float time = s.TimeMin + static_cast<float>(k) * view.TimeStep;
    if (ascending ? time > t : time < t) break;
    passed = k;
  }
  return passed;
}

std::optional<float> ValueAt(const TGraphView& view, int curve, RecordIndex passed, float t) {
  const auto i = static_cast<std::size_t>(curve);
  const RecordIndex last = view.SampleTail();
  auto present = [](float v) -> std::optional<float> {
    if (IsMissingValue(v)) return std::nullopt;
    return v;
  };
  if (passed < 0) return present(view.store.Record(0)[i]);
  // From the last block on its value is held, which also keeps passed + 1 below within the
  // records.
  if (passed >= last) return present(view.store.Record(last)[i]);
  const float v1 = view.store.Record(passed)[i];
  const float v2 = view.store.Record(passed + 1)[i];
  if (IsMissingValue(v1) || IsMissingValue(v2)) return std::nullopt;
  const float t1 = view.Settings().TimeMin + static_cast<float>(passed) * view.TimeStep;
  // For t1 = 1.0, step 0.5, v1 = 4, v2 = 6 and t = 1.2 this gives 4 + 0.2 * 2 / 0.5 = 4.8.
  return v1 + (t - t1) * (v2 - v1) / view.TimeStep;
}

void TextOnBlack(Canvas& canvas, int x, int y, const std::string& text, std::uint8_t colour) {
  canvas.setFillStyle(FillStyle::Solid, 0);
  canvas.bar(x, y, x + canvas.textWidth(text) - 1, y + canvas.textHeight(text) - 1);
  canvas.setColour(colour);
  canvas.outTextXY(x, y, text);
}

void CursorLine(Canvas& canvas, const PixelRect& plot, int x) { canvas.line(x, plot.Top, x, plot.Bottom); }

}  // namespace

std::optional<Readout> ComputeReadout(const TGraphView& view, int mouseX) {
  const GraphSettings& s = view.Settings();
  // The negated comparison turns away a NaN scale as well as zero, before the division by it.
  if (view.OrderMode != kOrderTime || s.LegendOff != 0 || s.SampleCount == 0 || !(view.PixelScale[0] > 0)) {
    return std::nullopt;
  }
  const PixelRect& plot = view.Plot;
  Readout r;
  r.CursorX = std::clamp(mouseX, static_cast<int>(plot.Left), static_cast<int>(plot.Right));
  const ShownRange& h = view.Shown[0];
  float t = h.Min + static_cast<float>(r.CursorX - plot.Left) / view.PixelScale[0];
  // The shown range is in divided units, so the clamp comes first and the factor then leads back
  // to recorded time, which LastPassed and ValueAt expect.
  t = std::clamp(t, h.Min, h.Max) * s.DisplayScale[0];
  r.TimeText = FormatReal(t, 0, 9, 3);

  const RecordIndex passed = LastPassed(view, t);
  for (int i = 0; i < view.CurveCount; ++i) {
    // A hidden curve adds no entry, so a place in ValueTexts is a legend row, not a curve number.
    if (s.CurveVisible[static_cast<std::size_t>(i)] == 0) continue;
    const std::optional<float> v = ValueAt(view, i, passed, t);
    const bool near = s.XMin - view.TimeStep <= t && t <= s.XMax + view.TimeStep;
    // Blanks rather than an empty text, because TextOnBlack clears just the width of what it
    // writes and an old number would stay.
    r.ValueTexts.push_back(v && near ? FormatReal(*v, 0, 9, 3) : std::string(9, ' '));
  }
  return r;
}

void DrawReadout(TGraphView& view, const Readout& readout, Canvas& canvas) {
  const DrawState saved = canvas.state();
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  const int y = view.Plot.Bottom + 17;
  TextOnBlack(canvas, 0, y, readout.TimeText, kTimeColour);
  for (std::size_t r = 0; r < readout.ValueTexts.size(); ++r) {
    const int row = static_cast<int>(r);
    TextOnBlack(canvas, kValueColumn, y + 10 * row, readout.ValueTexts[r], GroupColour(row));
  }
  // Set after the texts, so that this mode governs the cursor lines alone.
  canvas.setWriteMode(WriteMode::Xor);
  canvas.setLineStyle(LineStyle::Centre, kSolidPattern, LineWidth::Thin);
  canvas.setColour(kCursorColour);
  // The old line is taken away at its stored column, with 0 meaning none; this needs the same plot
  // top and bottom as when it was drawn.
  if (view.ReadoutX != 0) CursorLine(canvas, view.Plot, view.ReadoutX);
  CursorLine(canvas, view.Plot, readout.CursorX);
  view.ReadoutX = static_cast<std::int16_t>(readout.CursorX);
  canvas.setState(saved);
  // Drawing goes on in the normal mode: solid thin lines in colour 15.
  canvas.setWriteMode(WriteMode::Copy);
  canvas.setLineStyle(LineStyle::Solid, kSolidPattern, LineWidth::Thin);
  canvas.setColour(15);
}

}  // namespace velmo
