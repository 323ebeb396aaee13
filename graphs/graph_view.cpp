#include "graphs/graph_view.h"

#include <algorithm>

namespace velmo {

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
  if (s.SampleCount < 2) return s.TimeMin;
  const float step = (s.TimeMax - s.TimeMin) / static_cast<float>(s.SampleCount - 1);
  return s.TimeMin + static_cast<float>(k) * step;
}

}  // namespace velmo
