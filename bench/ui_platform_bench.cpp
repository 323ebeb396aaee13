// Drawing speed of the canvas: a full 640x480 frame of many line segments,
// as a busy graph redraw makes, then presenting it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "ui/platform/canvas.h"
#include "ui/platform/frame_convert.h"
#include "ui/platform/headless_backend.h"

namespace velmo {
namespace {

struct Segment {
  int x1, y1, x2, y2;
};

// Segments of a curve wandering across the screen (lengths up to ~60
// pixels), like the polylines of recorded series, and some long grid lines.
std::vector<Segment> segments(int count) {
  std::mt19937 random(1234);
  std::uniform_int_distribution<int> step(-40, 40);
  std::vector<Segment> out;
  int x = 320, y = 240;
  for (int i = 0; i < count; ++i) {
    if (i % 100 == 0) {
      out.push_back({0, i % 480, 639, i % 480});
      continue;
    }
    const int nx = std::clamp(x + step(random), -20, 660);
    const int ny = std::clamp(y + step(random), -20, 500);
    out.push_back({x, y, nx, ny});
    x = nx;
    y = ny;
  }
  return out;
}

void BM_FrameOfLinesAndPresentHeadless(benchmark::State& state) {
  const std::vector<Segment> lines = segments(static_cast<int>(state.range(0)));
  HeadlessBackend backend;
  Canvas& screen = backend.screen();
  for (auto _ : state) {
    screen.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      screen.setColour(static_cast<std::uint8_t>(15 - i % 8));
      screen.line(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    }
    backend.present();
    benchmark::DoNotOptimize(backend.presentedScreen().row(0));
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(lines.size()));
}
BENCHMARK(BM_FrameOfLinesAndPresentHeadless)->Arg(10000)->Unit(benchmark::kMillisecond);

// The same frame in the styles graphs use: dotted grid, thick axes, and
// exclusive-or drawing.
void BM_FrameOfPatternedLines(benchmark::State& state) {
  const std::vector<Segment> lines = segments(10000);
  Canvas screen(640, 480);
  for (auto _ : state) {
    screen.clear();
    for (std::size_t i = 0; i < lines.size(); ++i) {
      switch (i % 3) {
        case 0:
          screen.setLineStyle(LineStyle::User, 0x8888);
          screen.setWriteMode(WriteMode::Copy);
          break;
        case 1:
          screen.setLineStyle(LineStyle::Solid, 0, LineWidth::Thick);
          break;
        default:
          screen.setLineStyle(LineStyle::Centre);
          screen.setWriteMode(WriteMode::Xor);
          break;
      }
      screen.line(lines[i].x1, lines[i].y1, lines[i].x2, lines[i].y2);
    }
    benchmark::DoNotOptimize(screen.row(0));
  }
}
BENCHMARK(BM_FrameOfPatternedLines)->Unit(benchmark::kMillisecond);

// The CPU part of presenting in a window: the indexed frame through the
// palette into 32-bit pixels (the SDL backend then hands them to the GPU).
void BM_ExpandFrameToArgb(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  Canvas screen(width, height, 256);
  std::vector<std::uint32_t> out(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
  for (auto _ : state) {
    expandToArgb(screen, out.data(), width);
    benchmark::DoNotOptimize(out.data());
  }
}
BENCHMARK(BM_ExpandFrameToArgb)->Args({640, 480})->Args({1024, 768})->Unit(benchmark::kMicrosecond);

// A screen full of text (80 x 60 characters) and a patterned bar under it.
void BM_TextScreen(benchmark::State& state) {
  Canvas screen(640, 480);
  const std::string line(80, 'W');
  for (auto _ : state) {
    screen.setFillPattern({0, 247, 247, 247, 0, 127, 127, 127}, 12);
    screen.bar(0, 0, 639, 479);
    for (int r = 0; r < 60; ++r) screen.outTextXY(0, r * 8, line);
    benchmark::DoNotOptimize(screen.row(0));
  }
}
BENCHMARK(BM_TextScreen)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace velmo
