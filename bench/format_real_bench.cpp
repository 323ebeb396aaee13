#include "model/core/format_real.h"

#include <benchmark/benchmark.h>

// Text tables format every recorded value with (0, 16, 0); a graph of a few
// thousand points times its curves makes this the formatter's hot path.
static void BM_FormatRealTable(benchmark::State& state) {
  long double v = 0.000123456789L;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmo::FormatReal(v, 0, 16, 0));
    v = v * 1.37L + 0.5L;
    if (v > 1e30L) v = 0.000123456789L;
  }
}
BENCHMARK(BM_FormatRealTable);

// The narrowest text tries shorter forms until one fits.
static void BM_FormatRealNarrowest(benchmark::State& state) {
  long double v = 1.0L / 3;
  for (auto _ : state) {
    benchmark::DoNotOptimize(velmo::FormatReal(v, 1, 0, 0));
    v = v * -1.37L;
    if (v > 1e30L || v < -1e30L) v = 1.0L / 3;
  }
}
BENCHMARK(BM_FormatRealNarrowest);
