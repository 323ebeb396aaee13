/*
 * Gives a run graph windows that each own a store for the recorded samples, and reads those
 * samples back for a test. The host owns the windows by number, and its budget is passed to every
 * store.
 */
#include "tests/support/recording_host.h"

#include <cmath>

#include "graphs/graph_store.h"

namespace velmo::test {

RecordingGraph::RecordingGraph(MemoryBudget& budget, int curveCount)
    : store_(std::make_unique<GraphStore>(budget, curveCount)) {}

RecordingGraph::~RecordingGraph() = default;

const std::string& RecordingGraph::CurveLegend(int curve) const {
  static const std::string none;
  const auto it = legends.find(curve);
  return it == legends.end() ? none : it->second;
}

void RecordingGraph::drawNewPoints(const std::optional<AbscissaRange>& range) {
  ++drawings;
  lastRange = range;
}

std::vector<float> RecordingGraph::curve(int j) const {
  std::vector<float> values;
  // Follows the store's own links from record to record until kNoRecord.
  for (RecordIndex k = store_->SampleList(); k != kNoRecord; k = store_->Next(k)) {
    const float v = store_->Record(k)[std::size_t(j)];
    // NaN is unequal even to itself, so compare gaps with isnan.
    values.push_back(IsMissingValue(v) ? NAN : v);
  }
  return values;
}

int RecordingGraph::sampleCount() const { return store_->SampleCount(); }
float RecordingGraph::timeMin() const { return store_->TimeMin(); }
float RecordingGraph::timeMax() const { return store_->TimeMax(); }

GraphTarget* RecordingHost::PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                               const std::string&) {
  // Asking for window 2 first leaves slots 0 and 1 null.
  if (graphs.size() <= std::size_t(n)) graphs.resize(std::size_t(n) + 1);
  // Preparing a number again destroys its earlier graph, so old pointers to it dangle.
  graphs[std::size_t(n)] = std::make_unique<RecordingGraph>(budget_, curveCount);
  graphs[std::size_t(n)]->order = mode;
  return graphs[std::size_t(n)].get();
}

}  // namespace velmo::test
