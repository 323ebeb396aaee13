#include "freq/freq_recording.h"

namespace velmo {

FreqRecorder::FreqRecorder(GraphStore& store, std::int16_t characteristic)
    : store_(store), keepPlaces_(characteristic != kAmplitudePhasePlot) {
  store_.settings.AxesScaleSeparate = 1;
}

bool FreqRecorder::record(const std::optional<FreqPoint>& point) {
  if (!point) {
    if (keepPlaces_ && store_.SampleCount() > 0) ++pendingGaps_;
    return true;
  }
  // A gap's abscissa lies inside the recorded range already, and its missing
  // values touch no curve range.
  const std::vector<float> blank = store_.BlankRecord();
  for (; pendingGaps_ > 0; --pendingGaps_)
    if (!store_.AppendSample(point->x, blank)) return false;
  return store_.AppendSample(point->x, point->values);
}

bool recordFrequencyCharacteristics(const FreqSettings& settings, GraphStore& store) {
  FrequencySweep sweep(settings);
  FreqRecorder recorder(store, settings.Characteristic);
  while (!sweep.done())
    if (!recorder.record(sweep.step())) return false;
  return true;
}

}  // namespace velmo
