// Research drawing: one redraw of the plane of a 100 x 100 triangulation
// with the isolines of four criteria (automatic levels), with and without
// the triangles themselves, on the plot view of a 640 x 480 screen. The
// frame budget of a redraw is 100 ms.

#include <benchmark/benchmark.h>

#include <cmath>

#include "research/research_plot.h"
#include "research/research_state.h"

namespace velmo {
namespace {

constexpr int kViewWidth = 640 - 8 - 128;
constexpr int kViewHeight = 480 - 32 - 20;

void Fill(ResearchState& state) {
  ResearchRecord& r = state.record();
  r.ParamCount = 2;
  r.CriterionCount = 4;
  const char* names[] = {"", "x", "y", "f1", "f2", "f3", "f4"};
  for (int i = 1; i <= 6; ++i) r.AxisName[std::size_t(i)] = names[i];
  for (int i = 1; i <= 2; ++i) {
    r.RangeMin[std::size_t(i)] = 0;
    r.RangeMax[std::size_t(i)] = 99;
    r.Step[std::size_t(i)] = 1;
    r.NodeCount[std::size_t(i)] = 100;
  }
  for (int k = 3; k <= 6; ++k) {
    r.RangeMin[std::size_t(k)] = CriterionRangeStart();
    r.RangeMax[std::size_t(k)] = -CriterionRangeStart();
  }
  r.AxisX = 1;
  r.AxisY = 2;
  r.IsolineMask = 0xF;
  for (int i = 0; i < 100; ++i) {
    for (int j = 0; j < 100; ++j) {
      r.Current[1] = float(i);
      r.Current[2] = float(j);
      ResultNode* n = state.AddNode();
      const float x = float(i) / 10, y = float(j) / 10;
      const float values[] = {x * x + y * y, std::sin(x) * std::cos(y), x - y, std::hypot(x - 5, y - 5)};
      for (int k = 0; k < 4; ++k) {
        const auto a = std::size_t(3 + k);
        n->Value[a] = values[k];
        r.RangeMin[a] = std::min(r.RangeMin[a], values[k]);
        r.RangeMax[a] = std::max(r.RangeMax[a], values[k]);
      }
      state.PlaceNode(n);
    }
  }
}

void BM_RedrawTriangulationWithFourIsolineSets(benchmark::State& bench) {
  ResearchState state("BENCH.RSH");
  Fill(state);
  state.record().DisplayMode = static_cast<std::uint8_t>(bench.range(0));
  Canvas canvas(kViewWidth, kViewHeight);
  ResearchPlot plot(state, kViewWidth, kViewHeight);
  for (auto _ : bench) {
    plot.Draw(canvas);
    benchmark::DoNotOptimize(canvas.pixels().data());
  }
  bench.counters["legend"] = double(state.Legend.size());
}
// 2: isolines and all points; 3: the triangles drawn too.
BENCHMARK(BM_RedrawTriangulationWithFourIsolineSets)->Arg(2)->Arg(3)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
