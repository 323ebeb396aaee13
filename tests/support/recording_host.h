#pragma once
// A model host for engine tests: graph windows that keep a store of recorded
// series (as the graph view does) and count their drawings, so a test can
// read back what a run recorded.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/output_sink.h"
#include "graphs/store_sink.h"
#include "model/core/memory_budget.h"
#include "model/model_host.h"

namespace velmo::test {

class RecordingGraph : public GraphTarget, public StoreSink {
 public:
  RecordingGraph(MemoryBudget& budget, int curveCount);
  ~RecordingGraph() override;

  void setOrderMode(OrderMode mode) override { order = mode; }
  OrderMode orderMode() const override { return order; }
  void setScaleSeparate(bool) override {}
  void setAxesScaleSeparate(bool) override {}
  void setLegendOff(bool) override {}
  void setAxesOff(bool) override {}
  void SetGraphTitle(std::string) override {}
  void SetCurveLegend(int curve, std::string legend) override { legends[curve] = std::move(legend); }
  const std::string& CurveLegend(int curve) const override;
  void setCurveScale(int, float) override {}

  void drawNewPoints(const std::optional<AbscissaRange>& range) override;
  void RewindDrawing() override { ++rewinds; }

  // The recorded values of curve j (from 0), one per record; missing
  // values read as NaN.
  std::vector<float> curve(int j) const;
  int sampleCount() const;
  float timeMin() const;
  float timeMax() const;

  OrderMode order = OrderMode::Time;
  std::map<int, std::string> legends;  // curves from 0, code page 866
  int drawings = 0;
  int rewinds = 0;
  std::optional<AbscissaRange> lastRange;

 protected:
  GraphStore& sinkStore() override { return *store_; }
  const GraphStore& sinkStore() const override { return *store_; }

 private:
  std::unique_ptr<GraphStore> store_;
};

// Its graphs record into themselves: a run given the host as its output
// sinks fills them.
class RecordingHost : public ModelHost, public OutputSinks {
 public:
  explicit RecordingHost(MemoryBudget& budget) : budget_(budget) {}
  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string&, bool&) override { return false; }
  OutputSink* sinkOf(GraphTarget& window) override {
    return &static_cast<RecordingGraph&>(window);
  }

  // Graph n, counted from 0 as the compiler numbers them.
  RecordingGraph& graph(int n) { return *graphs.at(std::size_t(n)); }

  std::vector<std::unique_ptr<RecordingGraph>> graphs;

 private:
  MemoryBudget& budget_;
};

}  // namespace velmo::test
