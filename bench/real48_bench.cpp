#include "model/core/real48.h"

#include <benchmark/benchmark.h>

// Cost of one rounded store, the operation every element update ends with.
static void BM_Real48Store(benchmark::State& state) {
  velmo::Real48 x(0.0L);
  long double step = 1e-3L;
  for (auto _ : state) {
    x = x + step;
    benchmark::DoNotOptimize(x);
  }
}
BENCHMARK(BM_Real48Store);
