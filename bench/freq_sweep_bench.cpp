#include "freq/frequency_sweep.h"

#include <benchmark/benchmark.h>

// A full 501-point sweep of a seventh-order transfer function: the time the
// user waits before the graph is complete.
static void BM_FrequencySweepSeventhOrder(benchmark::State& state) {
  velmo::FreqSettings s;
  for (int i = 0; i < velmo::kFreqCoefficients; ++i) {
    s.Denominator[i] = 1.0L + i;
    s.Numerator[i] = i < 4 ? 2.0L - i * 0.25L : 0.0L;
  }
  for (auto _ : state) benchmark::DoNotOptimize(velmo::FrequencySweep::computeAll(s));
}
BENCHMARK(BM_FrequencySweepSeventhOrder);
