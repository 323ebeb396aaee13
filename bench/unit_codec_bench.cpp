// The dictionary codec on its own, on byte spans in memory: 1 MiB of
// repetitive bytes (a graph's slowly changing singles) and of random ones.
#include <benchmark/benchmark.h>

#include <random>
#include <vector>

#include "io/dictionary_codec.h"

namespace velmo {
namespace {

constexpr std::int16_t kCapacity = 4352;  // the graph files' dictionary

std::vector<std::uint8_t> sampleBytes(std::size_t size, bool random) {
  std::vector<std::uint8_t> bytes(size);
  std::mt19937 rng(1);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = random ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>((i / 64) % 7);
  return bytes;
}

void BM_EncodeSpan(benchmark::State& state) {
  const auto bytes = sampleBytes(1 << 20, state.range(0) != 0);
  for (auto _ : state) benchmark::DoNotOptimize(EncodeUnit(bytes, kCapacity));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_EncodeSpan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecodeSpan(benchmark::State& state) {
  const auto bytes = sampleBytes(1 << 20, state.range(0) != 0);
  const auto unit = EncodeUnit(bytes, kCapacity);
  for (auto _ : state) {
    const auto back = DecodeUnit(unit, bytes.size(), kCapacity);
    if (!back || *back != bytes) state.SkipWithError("the unit did not decode to its bytes");
    benchmark::DoNotOptimize(back);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
BENCHMARK(BM_DecodeSpan)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
