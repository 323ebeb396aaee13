// A servo loop of 30 elements run by the engine for 10^6 steps, against a
// hand-written C++ function computing the same recurrences with the same
// 48-bit rounding. Before timing, both are run once and their recorded
// series compared value for value, so the two really compute one model.
//
// All constants are binary fractions, so the model text and the C++ code
// hold exactly the same parameters whatever reads the numbers.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "engine/model_run.h"
#include "model/core/real48.h"
#include "tests/support/headless_model.h"

namespace velmo {
namespace {

constexpr long kSteps = 1000000;
constexpr long kRecordEvery = 100;

// h = 1/128; (to - 0)/h + 1 = 10^6 iterations.
const char* const kServoModel = R"(
t FOR (0, 7812.4921875, 0.0078125);
r V(0, 1, 20, -1, 40, 0.5);
e SUM(1, 1) (r -pos);
pi REG(2, 1, 1, 0, -10, 10) (e);
lim RESTR(-5, 1, 5) (pi);
rl RELAY(-0.25, 0, 0.25) (e);
u SUM(1, 1) (lim rl);
drv L(1/0.25p2+0.5p+1) (u);
vel U(1) (drv);
gap LUFT(0.015625) (vel);
pos INT(1, -1000, 1000) (gap);
f1 = 0.5*vel*vel+0.125*pos;
f2 = e*e;
en INT(1, 0, 1E30) (f2);
dz INSENS(0.0009765625) (e);
ab ABS() (e);
mx MAXIN(0, 1E30) (ab);
g1 U(0.5) (pos);
g2 U(2) (vel);
s2 SUM(1, -1) (g1 g2);
ar ARCTG(1, 1, 0) (s2);
k1 KEY() (rl ar);
q QUANT(0.0009765625) (pos);
r2 RELAY2(0.5, 1, -0.5, -1) (e);
m1 MUL(1, 0) (e vel);
lag L(1/1+0.125p) (e);
d2 SUM(1, 1) (lag -e);
mn MININ(0, 1E30) (e);
r3 RELAY3(0.5, 0.25, 1) (e);
fr FRICT(1, 0.125) (u);
OUTPUT pos, vel, e, f1;
StepOut 0.78125;
next
)";

using R = Real48;
using L = long double;

// The same servo written out by hand: one variable per state slot.
std::vector<float> handWrittenServo() {
  const R h = 0.0078125L;
  const R stop = 7812.4921875L;
  const R big = 1E30L;
  R t = 0;
  R r, e, pi, piS1, piS2, lim, rl, u, drv, drvZ1, drvZ2, vel, gap, pos, posS1, f1, f2, en, enS1, dz,
      ab, mx = -1E37L, g1, g2, s2, ar, k1, q, r2, m1, lag, lagZ1, d2, mn = 1E37L, r3, fr, frS1;
  R nextOut = 0;
  std::vector<float> recorded;
  recorded.reserve(4 * (kSteps / kRecordEvery + 1));
  for (long k = 1; k <= kSteps; ++k) {
    // r V(0, 1, 20, -1, 40, 0.5)
    if (0 <= t) r = 1;
    if (20 <= t) r = -1;
    if (40 <= t) r = 0.5L;
    e = L(0) + L(r) - L(pos);
    // pi REG(2, 1, 1, 0, -10, 10): r = 2, W = (2p + 1)/p
    {
      const L ratio = L(2) / L(1);
      piS1 = L(piS1) +
             ((L(1) - ratio * L(0)) * (L(e) + L(piS2)) * 0.5L - L(0) * L(piS1)) * L(h) / L(1);
      if (piS1 > 10) piS1 = 10;
      if (piS1 < -10) piS1 = -10;
      pi = L(piS1) + ratio * L(e);
      if (pi > 10) pi = 10;
      if (pi < -10) pi = -10;
      piS2 = e;
    }
    lim = L(pi) * 1;
    if (lim < -5) lim = -5;
    if (lim > 5) lim = 5;
    rl = L(e) < 0 ? -0.25L : 0.25L;
    u = L(0) + L(lim) + L(rl);
    // drv L(1/0.25p2+0.5p+1): A0 = 1, A1 = 0.5, A2 = 0.25
    {
      auto d = [&]() { return (L(u) - (0.5L * L(drvZ1) + 1 * L(drvZ2))) / 0.25L; };
      drvZ1 = L(drvZ1) + L(h) * d();
      drvZ2 = L(drvZ2) + L(h) * L(drvZ1);
      drv = 1 * L(drvZ2);
    }
    vel = L(drv) * 1;
    if (gap > L(vel) + 0.015625L) {
      gap = L(vel) + 0.015625L;
    } else if (gap < L(vel) - 0.015625L) {
      gap = L(vel) - 0.015625L;
    }
    pos = L(pos) + (L(gap) + L(posS1)) * 0.5L * 1 * L(h);
    posS1 = gap;
    if (pos < -1000) pos = -1000;
    if (pos > 1000) pos = 1000;
    f1 = 0 + 1 * 0.5L * L(vel) * L(vel) + 1 * 0.125L * L(pos);
    f2 = 0 + 1 * L(e) * L(e);
    en = L(en) + (L(f2) + L(enS1)) * 0.5L * 1 * L(h);
    enS1 = f2;
    if (en < 0) en = 0;
    if (en > big) en = big;
    if (L(e) > 0.0009765625L) {
      dz = L(e) - 0.0009765625L;
    } else if (L(e) < -0.0009765625L) {
      dz = L(e) + 0.0009765625L;
    } else {
      dz = 0;
    }
    ab = std::fabs(L(e));
    if (0 <= t && t <= big && ab > mx) mx = ab;
    g1 = L(pos) * 0.5L;
    g2 = L(vel) * 2;
    s2 = L(0) + L(g1) * 1 + L(g2) * -1;
    ar = 1 * std::atan(L(s2) * 1) + 0;
    k1 = L(rl) > 0 ? L(ar) : 0.0L;
    {
      const L quantum = 0.0009765625L;
      const L half = L(pos) >= 0 ? quantum / 2 : -quantum / 2;
      q = quantum * std::trunc((L(pos) + half) / quantum);
    }
    if (L(e) > 0.5L) r2 = 1;
    if (L(e) < -0.5L) r2 = -1;
    m1 = L(1) * L(e) * L(vel) + 0;
    {
      const L d = (L(e) - 1 * L(lagZ1)) / 0.125L;
      lagZ1 = L(lagZ1) + L(h) * d;
      lag = 1 * L(lagZ1);
    }
    d2 = L(0) + L(lag) - L(e);
    if (0 <= t && t <= big && e < mn) mn = e;
    if (L(e) > 0.5L) {
      r3 = 1;
    } else if (L(e) < -0.5L) {
      r3 = -1;
    } else if (std::fabs(L(e)) < 0.25L) {
      r3 = 0;
    }
    {
      L v = (L(u) + L(frS1)) * 0.5L;
      frS1 = u;
      const L y = fr;
      bool moves = true;
      if (y > 0 || (y == 0 && v > 0.125L)) {
        v -= 0.125L;
      } else if (y < 0 || (y == 0 && v < -0.125L)) {
        v += 0.125L;
      } else {
        moves = false;
      }
      if (moves) {
        L n = y + v * L(h) / 1;
        if (n * y < 0) n = 0;
        fr = n;
      }
    }
    // OUTPUT pos, vel, e, f1 with StartOut 0, StepOut 100 steps.
    const L d = 0.78125L;
    if (nextOut <= t && 0 - d / 2 <= t && t <= L(stop) + d / 2) {
      recorded.insert(recorded.end(), {float(pos.value()), float(vel.value()), float(e.value()),
                                       float(f1.value())});
      nextOut = L(nextOut) + d;
    }
    t = L(t) + L(h);
  }
  benchmark::DoNotOptimize(en);
  benchmark::DoNotOptimize(dz);
  benchmark::DoNotOptimize(k1);
  benchmark::DoNotOptimize(q);
  benchmark::DoNotOptimize(m1);
  benchmark::DoNotOptimize(d2);
  benchmark::DoNotOptimize(r3);
  return recorded;
}

// The engine's run of the model text, as the Run command does it.
std::vector<float> engineServo() {
  test::HeadlessModel m;
  if (!m.compile(kServoModel)) return {};
  RunModel(m.context, m.withGraphs());
  std::vector<float> recorded;
  test::RecordingGraph& graph = m.graph();
  std::vector<std::vector<float>> curves;
  for (int j = 0; j < 4; ++j) curves.push_back(graph.curve(j));
  for (std::size_t k = 0; k < curves[0].size(); ++k) {
    for (int j = 0; j < 4; ++j) recorded.push_back(curves[std::size_t(j)][k]);
  }
  return recorded;
}

void BM_EngineServo(benchmark::State& state) {
  const std::vector<float> engine = engineServo();
  if (engine.empty() || engine != handWrittenServo()) {
    state.SkipWithError("the engine and the hand-written servo differ");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(engineServo());
  state.SetItemsProcessed(state.iterations() * kSteps);
}

void BM_HandWrittenServo(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(handWrittenServo());
  state.SetItemsProcessed(state.iterations() * kSteps);
}

// Both in turn, so that a busy machine slows them alike: the best time of
// each per step, and their ratio (the target is at most 3).
void BM_EngineOverHandWritten(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  double engineBest = 1e300;
  double handBest = 1e300;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    benchmark::DoNotOptimize(engineServo());
    const auto t1 = Clock::now();
    benchmark::DoNotOptimize(handWrittenServo());
    const auto t2 = Clock::now();
    engineBest = std::min(engineBest, std::chrono::duration<double, std::nano>(t1 - t0).count());
    handBest = std::min(handBest, std::chrono::duration<double, std::nano>(t2 - t1).count());
  }
  state.counters["engine_ns_per_step"] = engineBest / kSteps;
  state.counters["hand_ns_per_step"] = handBest / kSteps;
  state.counters["ratio"] = engineBest / handBest;
}

BENCHMARK(BM_EngineServo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_HandWrittenServo)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_EngineOverHandWritten)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
}  // namespace velmo
