/*
 * Prepares the view before any sample arrives; sample order and legends both follow from the
 * characteristic, and any value other than the amplitude-phase plot is ordered by abscissa.
 */
#include "freq/freq_graph.h"

#include "freq/freq_recording.h"

namespace velmo {

std::unique_ptr<TGraphView> makeFreqGraphView(MemoryBudget& budget, std::int16_t characteristic) {
  const std::uint8_t order = characteristic == kAmplitudePhasePlot ? kOrderTrack : kOrderTime;
  auto view = std::make_unique<TGraphView>(budget, kFreqCurves, order);
  view->Settings().AxesScaleSeparate = 1;
  const auto legends = freqLegends(characteristic);
  for (int i = 0; i < kFreqCurves; ++i) view->SetCurveLegend(i, legends[static_cast<std::size_t>(i)]);
  return view;
}

}  // namespace velmo
