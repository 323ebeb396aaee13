// Throughput of the compressed stream and of graph files of the size a long
// run leaves behind (16 curves x 100 000 samples).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/compressed_file_stream.h"
#include "graphs/graph_file.h"
#include "graphs/graph_table.h"
#include "model/core/memory_budget.h"

namespace velmo {
namespace {

std::string scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("velmo-bench-" + name)).string();
}

std::vector<std::uint8_t> sampleBytes(std::size_t size, bool random) {
  std::vector<std::uint8_t> bytes(size);
  std::mt19937 rng(1);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = random ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>((i / 64) % 7);
  return bytes;
}

void writeUnit(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  auto s = CompressedFileStream::Open(path, CompressedFileStream::kCreate, 4096, 4352);
  s->BeginUnit(CompressedFileStream::kWritingUnit);
  s->Write(bytes.data(), bytes.size());
  s->EndUnit();
}

void BM_CompressUnit(benchmark::State& state) {
  const auto bytes = sampleBytes(1 << 20, state.range(0) != 0);
  const std::string path = scratch("unit");
  for (auto _ : state) writeUnit(path, bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_CompressUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DecompressUnit(benchmark::State& state) {
  const auto bytes = sampleBytes(1 << 20, state.range(0) != 0);
  const std::string path = scratch("unit-read");
  writeUnit(path, bytes);
  std::vector<std::uint8_t> back(bytes.size());
  for (auto _ : state) {
    auto s = CompressedFileStream::Open(path, CompressedFileStream::kOpenRead, 4096, 4352);
    s->BeginUnit(CompressedFileStream::kReadingUnit);
    s->Read(back.data(), back.size());
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_DecompressUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

std::unique_ptr<TGraphView> longRun(MemoryBudget& budget) {
  auto view = std::make_unique<TGraphView>(budget, 16, kOrderTime);
  std::vector<float> record(16);
  for (int k = 0; k < 100000; ++k) {
    for (int j = 0; j < 16; ++j) record[j] = static_cast<float>(std::sin(0.001 * k * (j + 1)));
    view->AppendSample(0.001 * k, record);
  }
  return view;
}

void BM_SaveGraph(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  auto view = longRun(budget);
  const std::string path = scratch("save.GR1");
  for (auto _ : state) benchmark::DoNotOptimize(SaveGraph(*view, path).Ok);
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveGraph)->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  const std::string path = scratch("load.GR1");
  SaveGraph(*longRun(budget), path);
  for (auto _ : state) benchmark::DoNotOptimize(LoadGraph(budget, path).Code);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond);

// The text table of such a run, as --table writes it: the time per row is
// the time shown divided by 100 000.
void BM_WriteTable(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  auto view = longRun(budget);
  const std::string path = scratch("table.txt");
  for (auto _ : state) {
    if (!WriteGraphTable(*view, path)) state.SkipWithError("the table was not written");
  }
  state.SetItemsProcessed(state.iterations() * 100000);
  std::filesystem::remove(path);
}
BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond);

void BM_AppendSample(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  std::vector<float> record(16, 1.0f);
  for (auto _ : state) {
    GraphStore store(budget, 16);
    for (int k = 0; k < 100000; ++k) store.AppendSample(k, record);
    benchmark::DoNotOptimize(store.SampleCount());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AppendSample)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
