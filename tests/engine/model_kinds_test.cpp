// Element kinds inside small models, compiled and run headless: the records
// the compiler builds and the rules the engine applies meet here. Each row
// records its OUTPUT at every step of t FOR (0, 0.3, 0.1) unless it says
// otherwise; expected values are hand-computed.

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/headless_model.h"

namespace velmo {
namespace {

using test::HeadlessModel;

struct ModelCase {
  const char* what;
  const char* body;  // statements inside the time loop, ending with OUTPUT
  std::vector<double> expected;
  const char* loop = "t FOR (0, 0.3, 0.1);";
  double step = 0.1;
};

void PrintTo(const ModelCase& c, std::ostream* os) { *os << c.what; }

class ModelKinds : public testing::TestWithParam<ModelCase> {};

TEST_P(ModelKinds, RecordTheirSeries) {
  const ModelCase& c = GetParam();
  HeadlessModel m;
  const std::string text = std::string(c.loop) + " one = 1; " + c.body + "; StepOut " +
                           std::to_string(c.step) + "; next";
  ASSERT_EQ(m.run(text), kModelRunning) << c.what << ": " << m.message();
  const std::vector<float> got = m.graph().curve(0);
  ASSERT_EQ(got.size(), c.expected.size()) << c.what;
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i], c.expected[i], 2e-6 * std::max(1.0, std::fabs(c.expected[i])))
        << c.what << ", point " << i;
  }
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Table, ModelKinds,
    testing::Values(
        ModelCase{"INT gives 0.5h, 1.5h, 2.5h", "i INT(1, -9, 9) (one); OUTPUT i",
                  {0.05, 0.15, 0.25, 0.35}},
        ModelCase{"L with m = k passes the input", "w L(1+p/1+p) (t); OUTPUT w", {0, 0.1, 0.2, 0.3}},
        ModelCase{"L of second order uses the updated z1", "w L(1/p2) (one); OUTPUT w",
                  {0.01, 0.03, 0.06, 0.10}},
        ModelCase{"L gain over a written A0", "w L(2/4) (t); OUTPUT w", {0, 0.05, 0.1, 0.15}},
        ModelCase{"L derivative over a written A0", "w L(1+p/2) (t); OUTPUT w",
                  {0, 0.55, 0.6, 0.65}},
        ModelCase{"DELAY with N = 1 keeps its output", "d DELAY(0.1) (one); OUTPUT d",
                  {0, 0, 0, 0}},
        ModelCase{"DELAY by two steps", "d DELAY(0.3) (t); OUTPUT d", {0, 0, 0, 0.1}},
        // 3.15 * 0.159155 < 1: the first step does not fire, the second does.
        ModelCase{"FID fires at a full turn", "w = 3.15; f FID(1) (w); OUTPUT f", {0, 1, 0, 1},
                  "t FOR (0, 3, 1);", 1},
        ModelCase{"SUM weights and bias", "a = 1.5; b = 2; s SUM(2, 3, 5) (a -b); OUTPUT s",
                  {2, 2, 2, 2}},
        ModelCase{"QUANT halves away from zero", "x = t - 1.5; q QUANT(1) (x); OUTPUT q",
                  {-1, 0, 1, 1}, "t FOR (1, 2.5, 0.5);", 0.5},
        ModelCase{"TABLE steps", "s TABLE(0, 0,1, 1,2, 2,3) (t); OUTPUT s", {1, 1, 2, 3},
                  "t FOR (0, 3, 1);", 1},
        ModelCase{"TABLE lines extrapolate", "s TABLE(1, 0,0, 1,1, 2,0) (t); OUTPUT s",
                  {-1, 0, 1, 0, -1}, "t FOR (-1, 3, 1);", 1},
        // A spline passes through its points.
        ModelCase{"TABLE spline", "s TABLE(2, 0,0, 1,1, 2,0, 3,1) (t); OUTPUT s", {0, 1, 0, 1},
                  "t FOR (0, 3, 1);", 1},
        ModelCase{"DIV with a divisor written as a signal number",
                  "a = 6; b U(3) (one); d DIV(1, 0) (a b:1); OUTPUT d", {2, 2, 2, 2}},
        ModelCase{"MAXIN keeps its start before the start time",
                  "m MAXIN(5, 9) (t); OUTPUT m", {-1e37, -1e37, -1e37, -1e37}},
        ModelCase{"RELAY2 with overlapping levels", "r RELAY2(1, 5, 2, -5) (one); OUTPUT r",
                  {-5, -5, -5, -5}},
        ModelCase{"formula of earlier elements", "a = 2*t; b = a*a + 1; OUTPUT b",
                  {1, 1.04, 1.16, 1.36}}));
// clang-format on

TEST(ModelKinds, EveryKindOfTheTableRuns) {
  // One element of every kind the engine evaluates (protocol and robot
  // kinds aside), each fed from the time or a constant.
  HeadlessModel m;
  ASSERT_EQ(m.run(R"(
t FOR (0, 2, 0.125);
one = 1;
v1 V(0, 1, 1, 2); u1 U(2) (t); l1 L(1/1+p) (t); a1 ABS() (t); r1 RELAY(0, 1, 1) (t);
lu LUFT(0.1) (t); mu MUL(1, 0) (t one); fi FID(1) (t); fa FNDAMP(0) (t); ff FNDFRE() (t);
d1 FDI1(0.5) (r1); d2 FDI2(0.5) (r1); fx FNDMAX() (t); fn FNDMIN() (t); rs RESTR(-1, 1, 1) (t);
rp РЕГПИО(1, 1, 1) (t); k1 KEY() (one t); dv DIV(1, 0) (t one); tb TABLE(1, 0,0, 1,1) (t);
sm SUM(1) (t); ta TACT(0.5, 0); cr ЦИФРЕГ(1,2,3,4,5,6,7,8,9,10) (t); sn SIN(1, 1, 0);
ex EXP(1, 1, 0) (t); ln LN(1, 1, 1) (t); fr FRICT(1, 0.1) (t); r3 RELAY3(0.5, 0.2, 1) (t);
r2 RELAY2(1, 1, 0, -1) (t); rg REG(1, 1, 1, 1, -5, 5) (t); im IMPULS(0.25, 1, 0, 0);
fh FIX() (r1 t); qu QUANT(0.25) (t); mx MAXIN(0, 9) (t); mn MININ(0, 9) (t);
it INT(1, -9, 9) (t); pa PARAM() (sm t); ve VECTOR() (t one); i0 INT0(1, -9, 9) (r1 t);
ns INSENS(0.5) (t); at ARCTG(1, 1, 0) (t); dl DELAY(0.5) (t); sy SYNCRO(1) (one t it);
po POWER(1, 2, 0, 0) (t); vl VL(0, 1); fo = t*2; tr TIMREG(0, 1) (t); th TIRIST() (one it t);
rn RND(0, 1, 1, 0, 0, 0, -1, 1);
OUTPUT u1, dl, rn, fo;
next)"),
            kModelRunning)
      << m.message();
  EXPECT_EQ(m.graph().sampleCount(), 17);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST(ModelKinds, BacklashFollowsASlowSineWithItsPlay) {
  test::HeadlessModel m;
  // Amplitude 2, half-width 0.5: once the play is taken up the output
  // turns at +-(2 - 0.5).
  ASSERT_EQ(m.run("t FOR (0, 12.6, 0.01); s SIN(2, 1, 0); l LUFT(0.5) (s); OUTPUT l;"
                  "StepOut 0.01; next"),
            kModelRunning)
      << m.message();
  const std::vector<float> l = m.graph().curve(0);
  float high = -9, low = 9;
  for (float v : l) {
    high = std::max(high, v);
    low = std::min(low, v);
  }
  EXPECT_NEAR(high, 1.5, 1e-4);
  EXPECT_NEAR(low, -1.5, 1e-4);
}

TEST(ModelKinds, ClockTicksOnceAPeriodWithAStepOfATenth) {
  test::HeadlessModel m;
  ASSERT_EQ(m.run("t FOR (0, 3, 0.1); c TACT(1, 0.5); OUTPUT c, t; StepOut 0.1; next"),
            kModelRunning)
      << m.message();
  const std::vector<float> c = m.graph().curve(0);
  const std::vector<float> t = m.graph().curve(1);
  std::vector<int> ticks;
  for (std::size_t i = 0; i < c.size(); ++i) {
    if (c[i] == 1) ticks.push_back(int(std::lround(t[i] * 10)));
  }
  // At 0.5, 1.5 and 2.5, give or take the step the accumulated time may lose.
  ASSERT_EQ(ticks.size(), 3u);
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(ticks[std::size_t(k)], 5 + 10 * k, 1);
}

}  // namespace
}  // namespace velmo
