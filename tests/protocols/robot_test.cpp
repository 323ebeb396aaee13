// The manipulator element: the solver of its inertia system, one step of its
// dynamics, and GET, SET and ROBOT in a running model.
#include <cmath>

#include <gtest/gtest.h>

#include "engine/model_run.h"
#include "engine/protocol_elements.h"
#include "engine/robot_arm.h"
#include "engine/robot_solver.h"
#include "model/compiler.h"
#include "tests/protocols/protocol_fixture.h"

namespace velmo::test {
namespace {

InertiaSystem systemOf(const std::vector<std::vector<double>>& m, const std::vector<double>& f) {
  InertiaSystem s;
  s.n = static_cast<int>(f.size());
  for (int i = 0; i < s.n; ++i) {
    s.F[i] = f[i];
    for (int j = 0; j < s.n; ++j) s.M[i][j] = m[i][j];
  }
  return s;
}

TEST(InertiaSolver, SolvesAfterExchangingRowsForAZeroPivot) {
  InertiaSystem s = systemOf({{0, 1}, {2, 3}}, {1, 8});
  ASSERT_TRUE(SolveInertiaSystem(s));
  EXPECT_DOUBLE_EQ(s.X[0], 2.5);
  EXPECT_DOUBLE_EQ(s.X[1], 1);

  InertiaSystem t = systemOf({{2, 1, -1}, {-3, -1, 2}, {-2, 1, 2}}, {8, -11, -3});
  ASSERT_TRUE(SolveInertiaSystem(t));
  EXPECT_NEAR(t.X[0], 2, 1e-10);
  EXPECT_NEAR(t.X[1], 3, 1e-10);
  EXPECT_NEAR(t.X[2], -1, 1e-10);
}

TEST(InertiaSolver, ReportsSingularMatrices) {
  for (const auto& m : std::vector<std::vector<std::vector<double>>>{
           {{1, 0, 0}, {0, 0, 0}, {0, 0, 3}},  // a zero on the diagonal
           {{1, 0}, {0, 0}},                   // a zero last pivot
           {{1, 2}, {2, 4}},                   // a zero last pivot after elimination
           {{0, 1}, {0, 2}},                   // no row to exchange
           {{0}}}) {
    InertiaSystem s = systemOf(m, std::vector<double>(m.size(), 1));
    EXPECT_FALSE(SolveInertiaSystem(s)) << m.size();
  }
}

constexpr const char* kOscillator =
    "n = 1;\n"
    "DIM A[1,1], B[1], q[1], q'[1], q\"[1];\n"
    "A[1,1] = 2;\n"
    "B[1] = -8 * q[1];\n";

// A compiled model with one Robot element, stepped by hand as the chain
// walks of a time loop would step it.
class RobotSteps : public ::testing::Test {
 protected:
  void compile(const char* protocol, const char* numbers) {
    m.writeFile("ARM.PRO", protocol);
    ASSERT_TRUE(m.compile(std::string("MTree arm arm.pro;\nt FOR (0, 1, 0.1);\n Robot(arm, ") +
                          numbers + ");\nnext;\n"))
        << m.message();
    robot = m.element("$Robot");
    ASSERT_NE(robot, nullptr);
    scope = m.context().root->protocols->scope.get();
    m.context().root->CurrentLevel = 1;
    m.context().setModelStatus(kModelRunning);
  }
  // One chain walk at time t.
  void step(double t) {
    ResetProtocol(*scope);
    ElementStep in;
    in.t = t;
    in.h = 0.1;
    stepRobot(m.context(), *robot, in);
  }
  double cell(const char* name) {
    ArrayCell* c = FindCell(*scope, name, {1, 0, 0, 0});
    return c != nullptr ? c->value.value() : NAN;
  }

  ModelWithProtocols m;
  ElementRecord* robot = nullptr;
  CompileScope* scope = nullptr;
};

TEST_F(RobotSteps, OneLinkIntegratesAHarmonicOscillator) {
  compile(kOscillator, "1, 0.5");
  // The cells hold something else: the first step must take the
  // statement's values.
  SetCell(*FindCell(*scope, "q", {1, 0, 0, 0}), 99);
  SetCell(*FindCell(*scope, "q'", {1, 0, 0, 0}), 99);
  double q = 1, v = 0.5;
  for (int k = 0; k < 20; ++k) {
    step(0.1 * k);
    ASSERT_EQ(m.context().modelStatus(), kModelRunning) << m.message();
    const double a = -8.0 / 2.0 * q;
    v = v + a * 0.1;
    q = q + v * 0.1;
    EXPECT_NEAR(cell("q\""), a, 1e-9) << k;
    EXPECT_NEAR(cell("q'"), v, 1e-9) << k;
    EXPECT_NEAR(cell("q"), q, 1e-9) << k;
  }
}

TEST_F(RobotSteps, ASingularInertiaMatrixEndsTheRunAndKeepsTheReadValues) {
  compile("n = 1; DIM A[1,1], B[1], q[1], q'[1], q\"[1]; A[1,1] = 0; B[1] = 1;\n", "3, 4");
  step(0);
  EXPECT_EQ(m.context().modelStatus(), kModelFailed);
  EXPECT_EQ(m.message(), "Матрица инерции вырождена");
  EXPECT_EQ(cell("q"), 3);
  EXPECT_EQ(cell("q'"), 4);
}

TEST_F(RobotSteps, AFailingForceIsNotReportedAsTheCoordinateReadBeforeIt) {
  // In a later step q and q' are read from cells nothing assigns, which the
  // evaluator notes as cells without formula; the force's own failure must
  // be what the message names.
  compile("n = 1; DIM A[1,1], B[1], q[1], q'[1], q\"[1]; A[1,1] = 1; B[1] = TR(q[1]);\n", "0, 0");
  step(0.5);
  EXPECT_EQ(m.context().modelStatus(), kModelFailed);
  EXPECT_EQ(m.message(), "Oшибка арифметики ");
}

TEST_F(RobotSteps, AForceWithoutFormulaNamesItsCell) {
  compile("n = 1; DIM A[1,1], B[1], q[1], q'[1], q\"[1], f[1]; A[1,1] = 1; B[1] = f[1];\n",
          "0, 0");
  step(0);
  EXPECT_EQ(m.context().modelStatus(), kModelFailed);
  EXPECT_EQ(m.message(), "?VODuzid-F-не задано f[1,0,0,0] в формулах arm");
}

// ---- running models -------------------------------------------------------

// A model with its protocol P.PRO, compiled, resolved and run.
struct ProtocolModelRun {
  // The final status.
  int run(const std::string& protocol, const std::string& model) {
    m.writeFile("P.PRO", protocol);
    if (!m.compile(model)) return -1;
    ModelContext& c = m.context();
    if (!ResolveModel(c)) return -1;
    RunServices services;
    services.protocols = &runner;
    RunModel(c, services);
    return c.modelStatus();
  }
  double state(const char* name) { return m.element(name)->state()[0].value(); }

  ProtocolElementRunner runner;
  ModelWithProtocols m;
};

class ProtocolRun : public ::testing::Test, public ProtocolModelRun {};

TEST_F(ProtocolRun, SetWritesACellThatGetReadsInTheSameStep) {
  ASSERT_EQ(run("DIM u[1]; y = 2 * u[1] + 1;\n",
                "MTree p p.pro;\n"
                "t FOR (0, 1, 0.25);\n"
                "  s V (0, 1, 0.5, 3);\n"
                "  Set(p, u[1]) (s);\n"
                "  y GET (p.y);\n"
                "  OUTPUT y;\n"
                "next;\n"),
            kModelRunning)
      << m.message();
  EXPECT_EQ(state("y"), 7);
}

// A formula of the protocol that fails while GET reads it ends the run; the
// message says why (a cell without formula and a recursive formula named in
// the protocol's words, an arithmetic fault as the element's).
TEST(ProtocolRunFaults, AFailingFormulaEndsTheRunWithItsMessage) {
  struct Case {
    const char* protocol;
    const char* cell;     // what the model's GET reads
    const char* message;  // UTF-8
  };
  const Case cases[] = {
      {"DIM z[2]; y = 1;\n", "z[2]", "?VODuzid-F-не задано z[2,0,0,0] в формулах p"},
      {"x = TR(1);\n", "x", "Oшибка арифметики "},
      {"x = 1 + y; y = x * 2;\n", "x",
       "?VODuzid-F-формула определена через себя: x[0,0,0,0] в формулах p"},
      {"x = 1 / z; z = 0;\n", "x", "~Деление на ноль в элементе ~g"},
  };
  for (const Case& c : cases) {
    ProtocolModelRun r;
    const std::string model = std::string("MTree p p.pro;\nt FOR (0, 1, 0.25);\n  g GET (p.") +
                              c.cell + ");\n  OUTPUT g;\nnext;\n";
    EXPECT_EQ(r.run(c.protocol, model), kModelFailed) << c.protocol;
    EXPECT_EQ(r.m.message(), c.message) << c.protocol;
  }
}

TEST_F(ProtocolRun, TheTwoLinkArmExampleSettlesAtItsReference) {
  const auto dir = sourceDir() / "examples" / "arm";
  m.writeFile("ARM.PRO", readFileText(dir / "ARM.PRO"));
  ASSERT_EQ(run(readFileText(dir / "ARM.PRO"), readFileText(dir / "ARM.MOD")), kModelRunning)
      << m.message();
  EXPECT_NEAR(state("q1"), 0.5, 0.01);
  EXPECT_NEAR(state("q2"), 1.0, 0.01);
}

}  // namespace
}  // namespace velmo::test
