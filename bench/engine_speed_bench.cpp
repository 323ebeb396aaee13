// The engine against hand-written C++ loops computing the same recurrences
// with the same 48-bit rounding: a third-order plant over 10^7 steps and
// chains of first-order lags over 10^6 steps. Before timing, each pair is
// run once and its recorded series compared value for value, so the two
// really compute one model. Engine and reference run in turn, one pair per
// iteration, so that a busy machine slows both alike; the counters give the
// median processor time of each per step and the median of the ratios of
// the pairs.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <string>
#include <vector>

#include "engine/model_run.h"
#include "model/core/real48.h"
#include "tests/support/headless_model.h"

namespace velmo {
namespace {

using R = Real48;
using L = long double;

// The engine's run of a model text, as the Run command does it: the first
// curve of its first graph.
std::vector<float> engineRun(const std::string& text) {
  test::HeadlessModel m;
  if (!m.compile(text)) return {};
  RunModel(m.context, m.withGraphs());
  if (m.status() != kModelRunning) return {};
  return m.graph().curve(0);
}

// One recording instant of an OUTPUT with StartOut 0, StopOut `stop` and
// StepOut `d` at loop value t, as the recorder decides it.
bool outputDue(R& next, R t, L d, R stop) {
  if (!(next <= t && 0 - d / 2 <= t && t <= L(stop) + d / 2)) return false;
  next = L(next) + d;
  return true;
}

// y L (1/1+2p+2p2+p3) (u) fed by a unit step, h = 1E-5, 10^7 steps, output
// every second.
constexpr long kPlantSteps = 10000000;
const char* const kPlantModel = R"(
t FOR (0, 99.99999, 1E-5);
u V(0, 1);
y L (1/1+2p+2p2+p3) (u);
OUTPUT y; StepOut 1;
next
)";

std::vector<float> handWrittenPlant() {
  const R h = 1E-5L;
  const R stop = 99.99999L;
  R t = 0, u, y, z1, z2, z3, next = 0;
  std::vector<float> recorded;
  for (long k = 1; k <= kPlantSteps; ++k) {
    if (0 <= t) u = 1;
    // Controllable canonical form, A = 1, 2, 2, 1 from p^0 up.
    const L sum = L(0) + 2 * L(z1) + 2 * L(z2) + 1 * L(z3);
    z1 = L(z1) + L(h) * ((L(u) - sum) / 1);
    z2 = L(z2) + L(h) * L(z1);
    z3 = L(z3) + L(h) * L(z2);
    y = L(0) + 1 * L(z3);
    if (outputDue(next, t, 1, stop)) recorded.push_back(float(y.value()));
    t = L(t) + L(h);
  }
  return recorded;
}

// N lags x1 L(1/1+p) (u), x2 L(1/1+p) (x1), ..., h = 1/1024, 10^6 steps,
// the last lag recorded every second.
constexpr long kChainSteps = 1000000;

std::string chainModel(int n) {
  std::string text = "t FOR (0, 976.5615234375, 0.0009765625);\nu V(0, 1);\n";
  for (int i = 1; i <= n; ++i) {
    text += "x" + std::to_string(i) + " L(1/1+p) (" + (i == 1 ? "u" : "x" + std::to_string(i - 1)) +
            ");\n";
  }
  return text + "OUTPUT x" + std::to_string(n) + "; StepOut 1;\nnext\n";
}

std::vector<float> handWrittenChain(int n) {
  const R h = 0.0009765625L;
  const R stop = 976.5615234375L;
  R t = 0, u, next = 0;
  const std::size_t count = std::size_t(n);
  std::vector<R> z(count), y(count);
  std::vector<float> recorded;
  for (long k = 1; k <= kChainSteps; ++k) {
    if (0 <= t) u = 1;
    L x = u;
    for (std::size_t i = 0; i < count; ++i) {
      z[i] = L(z[i]) + L(h) * ((x - (L(0) + 1 * L(z[i]))) / 1);
      y[i] = L(0) + 1 * L(z[i]);
      x = y[i];
    }
    if (outputDue(next, t, 1, stop)) recorded.push_back(float(y.back().value()));
    t = L(t) + L(h);
  }
  return recorded;
}

// The processor time of this thread, which a machine busy with other work
// disturbs far less than the time on the clock.
double threadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

double seconds(auto&& work) {
  const double start = threadSeconds();
  benchmark::DoNotOptimize(work());
  return threadSeconds() - start;
}

double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  const std::size_t n = v.size();
  return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

template <class Engine, class Hand>
void pairedRun(benchmark::State& state, long steps, Engine engine, Hand hand) {
  const std::vector<float> fromEngine = engine();
  if (fromEngine.empty() || fromEngine != hand()) {
    state.SkipWithError("the engine and the hand-written loop differ");
    return;
  }
  std::vector<double> engineTimes, handTimes, ratios;
  for (auto _ : state) {
    engineTimes.push_back(seconds(engine));
    handTimes.push_back(seconds(hand));
    ratios.push_back(engineTimes.back() / handTimes.back());
  }
  state.counters["engine_ns_per_step"] = median(engineTimes) * 1e9 / double(steps);
  state.counters["hand_ns_per_step"] = median(handTimes) * 1e9 / double(steps);
  state.counters["ratio"] = median(ratios);
}

void BM_ThirdOrderPlant(benchmark::State& state) {
  pairedRun(
      state, kPlantSteps, [] { return engineRun(kPlantModel); }, handWrittenPlant);
}

void BM_LagChain(benchmark::State& state) {
  const int n = int(state.range(0));
  const std::string text = chainModel(n);
  pairedRun(
      state, kChainSteps, [&] { return engineRun(text); }, [n] { return handWrittenChain(n); });
}

BENCHMARK(BM_ThirdOrderPlant)->Unit(benchmark::kSecond)->Iterations(5);
BENCHMARK(BM_LagChain)->Arg(1)->Arg(10)->Unit(benchmark::kSecond)->Iterations(11);
BENCHMARK(BM_LagChain)->Arg(100)->Unit(benchmark::kSecond)->Iterations(5);
BENCHMARK(BM_LagChain)->Arg(300)->Unit(benchmark::kSecond)->Iterations(3);

}  // namespace
}  // namespace velmo
