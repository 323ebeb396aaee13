/*
 * Sets up a graph view around its sample store and forwards recorded samples to that store.
 * Drawing is only requested here: drawNewPoints passes the abscissa range to whatever painter is
 * attached, and RewindDrawing puts the drawing position back to the first record. The setters
 * write the settings group inside the store; only the order mode and the texts live in the view
 * itself.
 */
#include "graphs/graph_view.h"

#include <algorithm>

namespace velmo {

// CurveCount is read back from store.N(), which works because store is declared before it in the
// class.
TGraphView::TGraphView(MemoryBudget& budget, int curveCount, std::uint8_t orderMode)
    : store(budget, curveCount),
      CurveCount(static_cast<std::int16_t>(store.N())),
      OrderMode(orderMode) {
  GraphSettings& s = store.settings;
  s.ScaleSeparate = 1;
  s.AxesScaleSeparate = orderMode == kOrderTime || orderMode == kOrderTrack ? 1 : 0;
  s.CurveVisible.fill(1);
  s.DisplayScale[0] = 1.0f;
  s.CurveScale[0] = 1.0f;
  std::fill_n(s.DisplayScale.begin() + 1, CurveCount, 1.0f);
  // Minima start at the limit and maxima at its negative, so the range is inside out until values
  // are taken in.
  s.XMin = s.YMin = s.ZMin = RangeLimit();
  s.XMax = s.YMax = s.ZMax = -RangeLimit();
}

bool TGraphView::AppendSample(double time, std::span<const float> record) {
  return store.AppendSample(time, record);
}

void TGraphView::UpdateSample(double time, RecordIndex record) { store.UpdateSample(time, record); }

void TGraphView::RewindDrawing() {
  DrawCursor = store.SampleList();
  store.RewindCurrent();
  DrawnCount = 0;
}

float TGraphView::BlockTime(RecordIndex k) const {
  const GraphSettings& s = store.settings;
  // With one sample the step below would divide by zero. Otherwise blocks are spaced evenly: 0..10
  // over 11 samples gives step 1, so block 3 is at 3.
  if (s.SampleCount < 2) return s.TimeMin;
  const float step = (s.TimeMax - s.TimeMin) / static_cast<float>(s.SampleCount - 1);
  return s.TimeMin + static_cast<float>(k) * step;
}

void TGraphView::drawNewPoints(const std::optional<AbscissaRange>& range) {
  if (painter_ == nullptr) return;
  painter_->DrawIncremental(*this, range ? range->start : 0.0, range ? range->stop : 0.0, kIncrementalHeadroom);
}

void TGraphView::setOrderMode(velmo::OrderMode mode) { OrderMode = static_cast<std::uint8_t>(mode); }

// A mode 4 from a graph file is shown as Acsonometr.
velmo::OrderMode TGraphView::orderMode() const {
  return static_cast<velmo::OrderMode>(std::min<std::uint8_t>(OrderMode, kOrderAcsonometr));
}

void TGraphView::setScaleSeparate(bool separate) { Settings().ScaleSeparate = separate ? 1 : 0; }

void TGraphView::setAxesScaleSeparate(bool separate) { Settings().AxesScaleSeparate = separate ? 1 : 0; }

void TGraphView::setLegendOff(bool off) { Settings().LegendOff = off ? 1 : 0; }

void TGraphView::setAxesOff(bool off) {
  std::uint8_t& flags = Settings().AxesFlags;
  // Only the kAxesOff bit changes; the other flags in the byte are kept.
  flags = static_cast<std::uint8_t>(off ? flags | kAxesOff : flags & ~kAxesOff);
}

void TGraphView::SetCurveLegend(int i, std::string legend) {
  if (i >= 0 && i < CurveCount) GraphTexts[static_cast<std::size_t>(i) + 1] = std::move(legend);
}

// Entry 0 of CurveScale is the horizontal axis.
void TGraphView::setCurveScale(int curve, float scale) {
  if (curve >= 0 && curve < CurveCount) Settings().CurveScale[static_cast<std::size_t>(curve) + 1] = scale;
}

}  // namespace velmo
