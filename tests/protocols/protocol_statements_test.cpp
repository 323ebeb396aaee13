// The model statements that use protocols: MTree loads a protocol from the
// model's directory, Set and GET name one of its cells, Robot takes a whole
// manipulator from it.
#include <gtest/gtest.h>

#include "model/compiler.h"
#include "model/element_kinds.h"
#include "tests/protocols/protocol_fixture.h"

namespace velmo::test {
namespace {

// The smallest protocol that Robot accepts: the link count n, the matrix A, the forces B and the
// three vectors q, q' and q", whose quotes are part of their names. These three have no formulas,
// so their cells can be written from outside, and B follows q through its formula. gain is there
// for GET.
constexpr const char* kArmProtocol =
    "{ one link }\n"
    "n = 1;\n"
    "DIM A[1,1], B[1], q[1], q'[1], q\"[1];\n"
    "A[1,1] = 2;\n"
    "B[1] = -3 * q[1];\n"
    "gain = 5;\n";

// A host that opens no window and answers no signal question; it only remembers which protocol
// file it was asked to show.
class ProtocolHost : public ModelHost {
 public:
  GraphTarget* PrepareGraphWindow(int, int, OrderMode, const std::string&) override {
    return nullptr;
  }
  bool AskSignalLevel(const std::string&, bool&) override { return false; }
  void ShowProtocolFile(const std::string& fileName) override { shown = fileName; }
  std::string shown;
};

// Checks that the elements point at the very cells of the loaded protocol, so that what one of
// them writes is what the formulas and other elements read.
TEST(ProtocolStatements, GetAndSetNameTheirCells) {
  ModelWithProtocols m;
  // The statement says arm.pro, yet ARM.PRO is found: the name is tried in upper case, and
  // fileName keeps the spelling that was found.
  m.writeFile("ARM.PRO", kArmProtocol);
  ASSERT_TRUE(m.compile(
      "MTree arm arm.pro;\n"
      "t FOR (0, 1, 0.1);\n"
      "  g GET (arm.gain) () (7);\n"
      "  Set(arm, q[1]) (g);\n"
      "next;\n"))
      << m.message();
  ProtocolRecord* protocol = m.context().root->protocols;
  ASSERT_NE(protocol, nullptr);
  EXPECT_EQ(protocol->name, "arm   ");
  EXPECT_EQ(protocol->fileName, m.directory() + "ARM.PRO");

  ElementRecord* get = m.element("g");
  ASSERT_NE(get, nullptr);
  EXPECT_EQ(get->kind, Kind::Get);
  EXPECT_EQ(get->nState, 1);
  EXPECT_EQ(get->nParam, 2);
  // The empty second list of GET means no inputs; the 7 in the third is its initial state.
  EXPECT_EQ(get->state()[0], 7);
  EXPECT_EQ(get->protocol, protocol);
  ASSERT_EQ(get->cells.size(), 1u);
  // The addresses are compared, not the values: a copy of the cell would not follow the protocol.
  EXPECT_EQ(get->cells[0], FindCell(*protocol->scope, "gain", {}));

  // A statement without a name of its own is stored under its keyword with a leading $.
  ElementRecord* set = m.element("$Set");
  ASSERT_NE(set, nullptr);
  EXPECT_EQ(set->kind, Kind::Set);
  EXPECT_EQ(set->nState, 0);
  EXPECT_EQ(set->nParam, 1);
  ASSERT_EQ(set->inputs.size(), 1u);
  EXPECT_EQ(set->inputs[0].name, "g     ");
  EXPECT_EQ(set->cells, std::vector<ArrayCell*>{FindCell(*protocol->scope, "q", {1, 0, 0, 0})});
}

// The parameter area begins with the references, followed by two numbers for each link, the
// coordinate and then its speed. One link therefore takes 5 + 2 * 1 = 7 slots, with 0.5 in slot 5
// and -1.5 in slot 6.
TEST(ProtocolStatements, RobotKeepsItsCellsAndNumbersWithinTheParameterArea) {
  ModelWithProtocols m;
  m.writeFile("ARM.PRO", kArmProtocol);
  ASSERT_TRUE(m.compile("MTree arm ARM.PRO;\nt FOR (0, 1, 0.1);\n Robot(arm, 0.5, -1.5);\nnext;\n"))
      << m.message();
  ElementRecord* robot = m.element("$Robot");
  ASSERT_NE(robot, nullptr);
  EXPECT_EQ(robot->kind, Kind::Robot);
  EXPECT_EQ(robot->nState, 0);
  EXPECT_EQ(RobotLinkCount(*robot), 1);
  // protocol, n and five cells as 4-byte references: 28 bytes, 5 slots.
  EXPECT_EQ(RobotNumbersOffset(*robot), 5);
  EXPECT_EQ(robot->nParam, 7);
  EXPECT_EQ(robot->params()[5], 0.5);
  EXPECT_EQ(robot->params()[6], -1.5);
  CompileScope& scope = *m.context().root->protocols->scope;
  // The order is part of what is tested: B, q", q', q and then A, not the order of the
  // declarations.
  const std::vector<ArrayCell*> expected = {
      FindCell(scope, "B", {1, 0, 0, 0}), FindCell(scope, "q\"", {1, 0, 0, 0}),
      FindCell(scope, "q'", {1, 0, 0, 0}), FindCell(scope, "q", {1, 0, 0, 0}),
      FindCell(scope, "A", {1, 1, 0, 0})};
  EXPECT_EQ(robot->cells, expected);
}

TEST(ProtocolStatements, SixteenLinksFitAndSeventeenAreRefused) {
  for (int n : {16, 17}) {
    ModelWithProtocols m;
    // The size is written twice because extents accept only constants, while Robot looks for the
    // variable n.
    std::string protocol = "n = " + std::to_string(n) + ";\nCONST k = " + std::to_string(n) +
                           ";\nDIM A[k,k], B[k], q[k], q'[k], q\"[k];\n";
    // Every element of A and B gets a formula, here a unit matrix and zero forces. One missing
    // element would be refused for that reason and hide the check of the link count.
    for (int i = 1; i <= n; ++i) {
      protocol += "B[" + std::to_string(i) + "] = 0;\n";
      for (int j = 1; j <= n; ++j) {
        protocol += "A[" + std::to_string(i) + "," + std::to_string(j) + "] = " +
                    (i == j ? "1" : "0") + ";\n";
      }
    }
    m.writeFile("BIG.PRO", protocol);
    std::string numbers;
    // Two numbers for each link, 32 or 34, so the seventeen links cannot fail on the number of
    // parameters.
    for (int k = 0; k < 2 * n; ++k) numbers += ", 0";
    const bool compiled = m.compile("MTree big big.pro;\nRobot(big" + numbers + ");\n");
    if (n == 16) {
      ASSERT_TRUE(compiled) << m.message();
      ElementRecord* robot = m.element("$Robot");
      ASSERT_NE(robot, nullptr);
      EXPECT_EQ(RobotLinkCount(*robot), 16);
      // The largest arm has to keep its references and its 32 numbers within 256 slots.
      EXPECT_LE(robot->nParam, 256);
    } else {
      EXPECT_FALSE(compiled);
      EXPECT_EQ(m.message(), "допустимое количество звеньев n=1..16");
    }
  }
}

// A protocol and a model that fail together, and the message in UTF-8; {dir} in it stands for the
// directory of the test.
struct StatementError {
  const char* protocol;  // ARM.PRO
  const char* model;
  const char* message;
};

class ProtocolStatementErrors : public ::testing::TestWithParam<StatementError> {};

TEST_P(ProtocolStatementErrors, StopTheCompileWithTheirMessage) {
  const StatementError& c = GetParam();
  ModelWithProtocols m;
  m.writeFile("ARM.PRO", c.protocol);
  EXPECT_FALSE(m.compile(c.model)) << c.model;
  std::string expected = c.message;
  // The temporary directory is known only at run time. The 5 is the length of "{dir}", and
  // directory() brings its closing slash along.
  if (const auto at = expected.find("{dir}"); at != std::string::npos) {
    expected.replace(at, 5, m.directory());
  }
  EXPECT_EQ(m.message(), expected) << c.model;
  EXPECT_EQ(m.context().modelStatus(), kModelFailed);
}

// Several cases fix which check comes first. In the first one other.pro does not exist, yet the
// message is about the name already in use. Robot(arm) with n = 0 gives the 2 * 0 numbers that
// would be due, so only the range of n is left to complain about. With B complete the search goes
// on to A and stops at A[1,2], the first element after the assigned A[1,1]. A file that is not
// found is reported in upper case.
INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolStatementErrors,
    ::testing::Values(
        StatementError{kArmProtocol, "MTree arm arm.pro;\nMTree arm other.pro;\n",
                       "протокол ~arm~ уже загружен из файла {dir}ARM.PRO"},
        StatementError{kArmProtocol, "t FOR (0, 1, 0.1);\nMTree arm arm.pro;\nnext;\n",
                       "описание протокола MTREE следует размещать в самом начале текста"},
        StatementError{kArmProtocol, "MTree arm none.pro;\n",
                       "файл ~{dir}NONE.PRO~ для протокола ~arm~ не найден"},
        StatementError{"x = ;\n", "MTree arm arm.pro;\n", "синтаксическая ошибка в протоколе"},
        // A formula naming a cell its assigned array does not have.
        StatementError{"DIM v[3]; v[1] = 1; y = v[2] + 1;\n", "MTree arm arm.pro;\n",
                       "не задано v[2,0,0,0] в формулах arm"},
        StatementError{"DIM v[3]; y = v[4];\n", "MTree arm arm.pro;\n",
                       "выход за границу массива v[4,0,0,0] в формулах arm"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET (other.gain);\n",
                       "неопределенный протокол"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET arm.gain;\n", "недопустимый символ"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET (arm.nothing);\n",
                       "неопределенное имя переменной"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET (arm.A[x]);\n",
                       "недопустимое имя переменной "},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET (arm.q[2]);\n",
                       "выход за границу массива q[2,0,0,0]"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\ng GET (arm.gain) (x);\n",
                       "должно быть ~0~ входа(ов)"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\nSet(nope, q[1]) (x);\n",
                       "неопределенный протокол"},
        StatementError{kArmProtocol, "MTree arm arm.pro;\nRobot(arm, 1);\n",
                       "должно быть ~2~ параметра(ов)"},
        StatementError{"m = 1;\n", "MTree arm arm.pro;\nRobot(arm, 1, 2);\n",
                       "в протоколе не найдено количество звеньев \"n\""},
        StatementError{"n = 0;\n", "MTree arm arm.pro;\nRobot(arm);\n",
                       "допустимое количество звеньев n=1..16"},
        StatementError{"n = 2; DIM B[2], q[2], q'[2], q\"[2], A[2,2]; B[1] = 0;\n",
                       "MTree arm arm.pro;\nRobot(arm, 1, 2, 3, 4);\n",
                       "в протоколе не найдено B[2]"},
        StatementError{"n = 2; DIM B[2], q[2], q'[2], q\"[2], A[2,2]; B = [0, 0];\n"
                       "A[1,1] = 1;\n",
                       "MTree arm arm.pro;\nRobot(arm, 1, 2, 3, 4);\n",
                       "в протоколе не найдено A[1,2]"}));

// The model's message stays general, while line and column are those of the protocol: the
// semicolon where ")" is missing is the seventh character of "y = (2;". The host is asked to show
// that file, and the failed protocol is not entered in the model.
TEST(ProtocolStatements, AnErrorInTheProtocolPointsIntoItsFile) {
  ModelWithProtocols m;
  m.writeFile("ARM.PRO", "x = 1;\ny = (2;\n");
  ProtocolHost host;
  EXPECT_FALSE(m.compile("{ first line }\nMTree arm arm.pro;\n", &host));
  EXPECT_EQ(m.message(), "синтаксическая ошибка в протоколе");
  EXPECT_EQ(m.context().ErrorLine, 1);  // the second line of the protocol
  EXPECT_EQ(m.context().ErrorColumn, 7);
  EXPECT_EQ(host.shown, m.directory() + "ARM.PRO");
  EXPECT_EQ(m.context().root->protocols, nullptr);
}

// There is no ARM.PRO here, so the spelling of the statement itself has to open the file, and
// fileName keeps it.
TEST(ProtocolStatements, AFileSavedInLowerCaseIsFoundByItsWrittenName) {
  ModelWithProtocols m;
  m.writeFile("arm.pro", kArmProtocol);
  ASSERT_TRUE(m.compile("MTree arm arm.pro;\n")) << m.message();
  EXPECT_EQ(m.context().root->protocols->fileName, m.directory() + "arm.pro");
}

TEST(ProtocolStatements, MTreeIsSkippedInTheLoopPassesOfARun) {
  ModelWithProtocols m;
  m.writeFile("ARM.PRO", kArmProtocol);
  ASSERT_TRUE(m.compile("MTree arm arm.pro;\n")) << m.message();
  // The flag belongs to the context, so the second pass reuses it with a new root; calling
  // m.compile() again would replace the context and lose the flag.
  m.context().RunActive = true;
  CreateModelRoot(m.context(), m.directory() + "MODEL.MOD");
  CompileModel(m.context());
  EXPECT_EQ(m.context().modelStatus(), kModelCompiled) << m.message();
  // The new root stays without protocols although the compile succeeds, which shows that the
  // statement was passed over and not refused.
  EXPECT_EQ(m.context().root->protocols, nullptr);
}

}  // namespace
}  // namespace velmo::test
