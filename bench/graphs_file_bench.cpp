// Throughput of the compressed stream and of graph files of the size a long
// run leaves behind (16 curves x 100 000 samples).
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "io/compressed_file_stream.h"
#include "graphs/graph_file.h"
#include "graphs/graph_table.h"
#include "model/core/format_real.h"
#include "model/core/memory_budget.h"
#include "model/core/safe_file_write.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// The path is the same in every run, so each benchmark picks a name of its own and removes the
// file after its loop.
std::string scratch(const std::string& name) {
  return (std::filesystem::temp_directory_path() / ("velmo-bench-" + name)).string();
}

// With random false the bytes come in runs of 64 equal values that cycle through 0 to 6, so byte
// 447 is 6 and byte 448 is 0 again; with random true they are noise. The fixed seed gives the same
// noise in every run, which keeps results comparable.
std::vector<std::uint8_t> sampleBytes(std::size_t size, bool random) {
  std::vector<std::uint8_t> bytes(size);
  std::mt19937 rng(1);
  for (std::size_t i = 0; i < size; ++i)
    bytes[i] = random ? static_cast<std::uint8_t>(rng()) : static_cast<std::uint8_t>((i / 64) % 7);
  return bytes;
}

// The whole buffer goes out as one unit, so BeginUnit must precede Write and EndUnit must follow
// it. BM_DecompressUnit opens the file with the same two sizes as here.
void writeUnit(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  auto s = CompressedFileStream::Open(path, CompressedFileStream::kCreate, 4096, 4352);
  s->BeginUnit(CompressedFileStream::kWritingUnit);
  s->Write(bytes.data(), bytes.size());
  s->EndUnit();
}

// Argument 0 measures the repetitive bytes and argument 1 the noise, 1 MiB each. Creating the file
// is part of the measured time.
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
  // Written once, before the loop, so that only opening and reading are timed.
  writeUnit(path, bytes);
  std::vector<std::uint8_t> back(bytes.size());
  for (auto _ : state) {
    // Opened afresh in each iteration, so that every read starts at the beginning of the file.
    auto s = CompressedFileStream::Open(path, CompressedFileStream::kOpenRead, 4096, 4352);
    s->BeginUnit(CompressedFileStream::kReadingUnit);
    s->Read(back.data(), back.size());
    benchmark::DoNotOptimize(back.data());
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
  std::filesystem::remove(path);
}
BENCHMARK(BM_DecompressUnit)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Curve j is sin(0.001 * k * (j + 1)) over times 0 to 99.999, so the curves differ in frequency
// and the values vary from row to row. Callers declare the budget before the view, which makes it
// outlive the view.
std::unique_ptr<TGraphView> longRun(MemoryBudget& budget) {
  auto view = std::make_unique<TGraphView>(budget, 16, kOrderTime);
  std::vector<float> record(16);
  for (int k = 0; k < 100000; ++k) {
    for (int j = 0; j < 16; ++j) record[j] = static_cast<float>(std::sin(0.001 * k * (j + 1)));
    view->AppendSample(0.001 * k, record);
  }
  return view;
}

// The graph file and its reading, per row of 16 values (the time shown
// divided by the 100 000 rows).
void BM_SaveGraph(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  auto view = longRun(budget);
  const std::string path = scratch("save.GR1");
  for (auto _ : state) benchmark::DoNotOptimize(SaveGraph(*view, path).Ok);
  // The rate flag multiplies the row count by the iterations and divides by the time, and the
  // invert flag turns that into seconds per row: 10 iterations in 2 s give 500 000 rows per
  // second, shown as 2e-6.
  state.counters["s_per_row"] = benchmark::Counter(double(view->store.SampleCount()),
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
  std::filesystem::remove(path);
}
BENCHMARK(BM_SaveGraph)->Unit(benchmark::kMillisecond);

void BM_LoadGraph(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  const std::string path = scratch("load.GR1");
  // The saved view is a temporary that is destroyed at the end of this statement, before the first
  // load.
  SaveGraph(*longRun(budget), path);
  for (auto _ : state) benchmark::DoNotOptimize(LoadGraph(budget, path).Code);
  state.counters["s_per_row"] = benchmark::Counter(100000, benchmark::Counter::kIsIterationInvariantRate |
                                                               benchmark::Counter::kInvert);
  std::filesystem::remove(path);
}
BENCHMARK(BM_LoadGraph)->Unit(benchmark::kMillisecond);

// Only the difference of two calls means anything. Time the thread spends blocked, for instance
// waiting for the disk, is not counted.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The reference the table writer is measured against: every field by the
// general formatter, every row a string of its own and a write of its own.
bool writeTableFieldByField(const TGraphView& view, const std::string& path) {
  SafeFileWriter file(path);
  if (!file.open()) return false;
  file.write(GraphTableHeader(view));
  for (RecordIndex k = view.SampleList(); k != kNoRecord; k = view.store.Next(k)) {
    std::string row = FormatReal(view.BlockTime(k), 0, 16, 0);
    // A missing value becomes 16 blanks instead of a number. The row must match what
    // WriteGraphTable writes byte for byte, or the comparison in BM_WriteTable fails.
    for (const float v : view.store.Record(k)) row += IsMissingValue(v) ? std::string(16, ' ') : FormatReal(v, 0, 16, 0);
    file.write(row + "\r\n");
  }
  return file.commit();
}

// The text table of such a run, as --table writes it, paired in every
// iteration with the reference writing the same bytes: the time per row of
// each (CPU time of the thread, best of the iterations) and their ratio.
void BM_WriteTable(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  auto view = longRun(budget);
  const std::string path = scratch("table.txt");
  const std::string reference = scratch("table-reference.txt");
  // Larger than any real time, so the first iteration replaces it.
  double best = 1e300;
  double bestReference = 1e300;
  for (auto _ : state) {
    const double start = threadSeconds();
    const bool written = WriteGraphTable(*view, path);
    // One reading ends the first measurement and starts the second, so the two writers run back to
    // back.
    const double middle = threadSeconds();
    const bool referenceWritten = writeTableFieldByField(*view, reference);
    best = std::min(best, middle - start);
    bestReference = std::min(bestReference, threadSeconds() - middle);
    if (!written || !referenceWritten) state.SkipWithError("the table was not written");
  }
  // Compares the files left by the last iteration, outside the timed loop. Both writers must have
  // put out the same bytes for the ratio to mean anything.
  if (test::readFileBytes(path) != test::readFileBytes(reference)) {
    state.SkipWithError("the table differs from the reference");
  }
  const double rows = double(view->store.SampleCount());
  state.counters["us_per_row"] = best * 1e6 / rows;
  state.counters["reference_us_per_row"] = bestReference * 1e6 / rows;
  // The two best times may come from different iterations; 0.6 s for the reference against 0.2 s
  // gives 3.
  state.counters["speedup"] = bestReference / best;
  std::filesystem::remove(path);
  std::filesystem::remove(reference);
}
BENCHMARK(BM_WriteTable)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_AppendSample(benchmark::State& state) {
  MemoryBudget budget(std::int64_t{1} << 30);
  std::vector<float> record(16, 1.0f);
  for (auto _ : state) {
    // A new store in each iteration, so the time covers growth from empty and the release at the
    // end, not appending to an already large store.
    GraphStore store(budget, 16);
    for (int k = 0; k < 100000; ++k) store.AppendSample(k, record);
    benchmark::DoNotOptimize(store.SampleCount());
  }
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_AppendSample)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace velmo
