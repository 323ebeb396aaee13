// The protocol language: what a protocol text compiles to, the values its
// cells take when read, and the messages with their positions.
#include <string>

#include <gtest/gtest.h>

#include "tests/protocols/protocol_fixture.h"

namespace velmo::test {
namespace {

// One formula text and the value expected from one of its cells. Indices count from 1 and unused
// places stay 0, so {2, 3, 0, 0} is row 2, column 3, and {} is a plain variable.
struct CellCase {
  const char* source;
  const char* name;
  CellIndices indices;
  double expected;
};

class CellValues : public ::testing::TestWithParam<CellCase> {};

TEST_P(CellValues, ReadsAsExpected) {
  const CellCase& c = GetParam();
  ParsedProtocol protocol(c.source);
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  // Collects the reason of a failed read, so that a number that happens to match cannot hide a
  // fault.
  CellProblem problem;
  EXPECT_NEAR(static_cast<double>(protocol.value(c.name, c.indices, &problem)), c.expected, 1e-6)
      << c.source;
  EXPECT_EQ(problem.fault, CellFault::kNone);
}

// IF picks its second argument for a negative condition, the third for zero and the fourth for a
// positive one: MAX(1, 2) + IF(0, 10, 20, 30) is 2 + 20 = 22, and the next case is 10 + 3 - 4 = 9.
// The power binds tighter than the leading minus, so -2 ^ 2 + (2 ^ 3) ^ 2 is -4 + 64 = 60. With k
// = 2, v[k] + v[1+2] * k is 20 + 30 * 2 = 80. Assignments may stand in any order: w = 3 gives z =
// 6 and y = 7.
INSTANTIATE_TEST_SUITE_P(
    Protocols, CellValues,
    ::testing::Values(
        // A vector list fills the free indices with the last index fastest.
        CellCase{"CONST n = 3; DIM A[n,n]; A = [1,2,3, 4,5,6, 7,8,9];\n", "A", {2, 3, 0, 0}, 6},
        CellCase{"CONST n = 3; DIM A[n,n]; A = [1,2,3, 4,5,6, 7,8,9];\n", "A", {3, 1, 0, 0}, 7},
        CellCase{"DIM A[3,3]; A[2] = [4, 5, 6];\n", "A", {2, 3, 0, 0}, 6},
        CellCase{"DIM B[1]; B = [7];\n", "B", {1, 0, 0, 0}, 7},
        CellCase{"x = MAX(1, 2) + IF(0, 10, 20, 30);\n", "x", {}, 22},
        CellCase{"x = IF(-1, 10, 20, 30) + IF(5, 1, 2, 3) + MIN(4, -4);\n", "x", {}, 9},
        CellCase{"x = -2 ^ 2 + (2 ^ 3) ^ 2;\n", "x", {}, 60},
        CellCase{"x = 2 ^ 3 ^ 2;\n", "x", {}, 64},  // left to right
        CellCase{"x = 7 - 2 - 1 + 12 / 3 / 2;\n", "x", {}, 6},
        CellCase{"x = EXP(LN(5)) + LG(100) + SIN(0) + COS(0) + TG(0) + MINUS(3);\n", "x", {}, 5},
        CellCase{"x = 90% ;\n", "x", {}, 90 * 0.0174533},
        // Constants give their values; references with constant indices
        // are bound to their cells, computed ones searched at each read.
        CellCase{"CONST k = 2; DIM v[3]; v = [10, 20, 30]; y = v[k] + v[1+2] * k;\n", "y", {}, 80},
        CellCase{"y = z + 1; z = 2 * w; w = 3;\n", "y", {}, 7},
        CellCase{"{ comments { nest } } x = 1 { here too } ;\n", "x", {}, 1}));

// A text that must not compile. Lines count from 0, so an error in the third line is expected as
// 2.
struct ErrorCase {
  const char* source;
  const char* message;
  int line;
  int column;
};

class ProtocolErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ProtocolErrors, StopWithTheirMessageAndPosition) {
  const ErrorCase& c = GetParam();
  ParsedProtocol protocol(c.source);
  ASSERT_FALSE(protocol.ok()) << c.source;
  EXPECT_EQ(protocol.message(), c.message) << c.source;
  EXPECT_EQ(protocol.line(), c.line) << c.source;
  // A zero column in the table means that the column is not compared.
  if (c.column > 0) {
    EXPECT_EQ(protocol.column(), c.column) << c.source;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Protocols, ProtocolErrors,
    ::testing::Values(
        ErrorCase{"DIM A[3,3]; A = [1,0,0, 0,1,0, 0,0,1, 5];\n", "много элементов описано", 0, 37},
        ErrorCase{"DIM A[3,3]; A = [1,0,0, 0,1,0];\n", "массив не описан до конца", 0, 0},
        ErrorCase{"DIM A[3,3];\nA[2] = [4, 5, 6];\nA[2,3] = 1;\n", "повторное присваивание", 2, 0},
        ErrorCase{"DIM A[3,3]; A[4,1] = 1;\n", "выход за границу массива", 0, 0},
        ErrorCase{"DIM A[3]; A[1,1] = 1;\n", "выход за границу массива", 0, 0},
        ErrorCase{"x = 1; x[1] = 2;\n", "выход за границу массива", 0, 0},
        ErrorCase{"x = 1; x[1] = [2];\n", "выход за границу массива", 0, 0},
        ErrorCase{"DIM A[2]; A[1] = [1];\n", "должен быть описан один элемент массива", 0, 0},
        ErrorCase{"OUTPUT x; x = 1;\n", "выходная переменная должна быть определена ранее", 0, 0},
        ErrorCase{"x = 1; OUTPUT x, x;\n", "повторное описание выходной переменной", 0, 0},
        ErrorCase{"DIM A[2]; DIM A[3];\n", "повторное описание переменной", 0, 0},
        ErrorCase{"CONST n = 2, n = 3;\n", "повторное описание константы", 0, 0},
        ErrorCase{"CONST n 2;\n", "ошибка в описании константы", 0, 0},
        ErrorCase{"DIM A[m];\n", "константа не описана", 0, 0},
        ErrorCase{"x = 1; DIM A[x];\n", "должна быть константа, а не переменная", 0, 0},
        ErrorCase{"DIM A[1,1,1,1,1];\n", "много индексов", 0, 0},
        ErrorCase{"x = y[1,2,3,4,5];\n", "много индексов", 0, 0},
        ErrorCase{"x = 1; DIM A[3]; A[x] = 1;\n", "недопустимое имя параметра", 0, 0},
        ErrorCase{"x 1;\n", "неправильный оператор присваивания: нет \"=\"", 0, 0},
        ErrorCase{"x = 1 y = 2;\n", "пропущена \";\"", 0, 0},
        ErrorCase{"x = (1 + 2;\n", "пропущена \")\"", 0, 0},
        ErrorCase{"x = FOO(1);\n", "неопределенная функция", 0, 0},
        ErrorCase{"x = $ 1;\n", "пропущена \"(\"", 0, 0},
        ErrorCase{"y = 1; x = $(y, 1, 2, 3);\n", "недопустимое имя параметра", 0, 0},
        ErrorCase{"x = 1 +\n", "конец файла при чтении выражения", 1, 0},
        ErrorCase{"", "конец файла при чтении протокола", 0, 0}));

// Two shapes of formula reach the same limit: deep parentheses and a long chain of operators. Both
// must end with a message and not with a crash.
TEST(ProtocolLanguage, NestingBeyondTheLimitIsRefusedNotOverflowingTheStack) {
  std::string parenthesised = "x = " + std::string(5000, '(') + "1" + std::string(5000, ')') + ";\n";
  ParsedProtocol nested(parenthesised);
  EXPECT_FALSE(nested.ok());
  EXPECT_EQ(nested.message(), "слишком сложная формула");

  // No parentheses here: the number of chained additions alone makes the formula too complex.
  std::string sum = "x = 1";
  for (int i = 0; i < 100000; ++i) sum += "+1";
  ParsedProtocol longSum(sum + ";\n");
  EXPECT_FALSE(longSum.ok());
  EXPECT_EQ(longSum.message(), "слишком сложная формула");

  // The limit must leave room for ordinary long formulas; 300 additions to 1 give 301.
  std::string shortSum = "x = 1";
  for (int i = 0; i < 300; ++i) shortSum += "+1";
  ParsedProtocol fine(shortSum + ";\n");
  ASSERT_TRUE(fine.ok()) << fine.message();
  EXPECT_EQ(fine.value("x"), 301);
}

// The mark tells how far a variable got: 0 is only declared, 2 assigned, 1 named in OUTPUT. y is
// assigned first and then output, and the output mark is the one that remains.
TEST(ProtocolLanguage, MarksRecordAssignmentAndOutput) {
  ParsedProtocol protocol("DIM q[2]; x = 1; y = 2; OUTPUT y;\n");
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  EXPECT_EQ(FindVariable(protocol.scope(), "q")->mark, 0);
  EXPECT_EQ(FindVariable(protocol.scope(), "x")->mark, 2);
  EXPECT_EQ(FindVariable(protocol.scope(), "y")->mark, 1);
  // Extents that a declaration leaves out are 0, which is also how the index lists are filled up.
  EXPECT_EQ(FindVariable(protocol.scope(), "q")->dims, (CellIndices{2, 0, 0, 0}));
}

// The factor 10 keeps the two variables apart in the result: 1 + 2 * 10 is 21, while exchanged
// values would give 12.
TEST(ProtocolLanguage, NamesInsideAProtocolTellCasesApart) {
  ParsedProtocol protocol("x = 1; X = 2; y = x + X * 10;\n");
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  EXPECT_EQ(protocol.value("y"), 21);
}

// ---- evaluation ----------------------------------------------------------

TEST(CellEvaluation, IsLazyUntilTheProtocolIsReset) {
  // q[1] has no formula, so its value has to come from SetCell before y is read.
  ParsedProtocol protocol("DIM q[1]; y = q[1] * 2;\n");
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  ASSERT_EQ(protocol.checkProblem().fault, CellFault::kNone);
  SetCell(*protocol.cell("q", {1, 0, 0, 0}), 3);
  EXPECT_EQ(protocol.value("y"), 6);
  // The read marks y as evaluated, and from then on the stored 6 is returned without looking at
  // q[1].
  EXPECT_TRUE(protocol.cell("y")->evaluated);

  SetCell(*protocol.cell("q", {1, 0, 0, 0}), 5);
  EXPECT_EQ(protocol.value("y"), 6);  // kept until the reset
  ResetProtocol(protocol.scope());
  EXPECT_FALSE(protocol.cell("y")->evaluated);
  // q[1] is written again after the reset, so the test does not rely on a reset keeping values set
  // from outside.
  SetCell(*protocol.cell("q", {1, 0, 0, 0}), 5);
  EXPECT_EQ(protocol.value("y"), 10);
}

// The fault names the cell that lacks the formula, z, and not y, whose reading ran into it.
TEST(CellEvaluation, ACellWithoutFormulaNamesItselfAndKeepsItsValue) {
  ParsedProtocol protocol("y = z + 1;\n");
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  CellProblem problem;
  protocol.value("y", {}, &problem);
  EXPECT_EQ(problem.fault, CellFault::kNoFormula);
  // The next line reads the variable through this pointer, so a null has to stop the test here.
  ASSERT_NE(problem.variable, nullptr);
  EXPECT_EQ(CellText(problem.variable, problem.indices), "z[0,0,0,0]");
  EXPECT_TRUE(protocol.scope().CompileError);
  // A failed read leaves y unevaluated, so its content does not pass for a finished value.
  EXPECT_FALSE(protocol.cell("y")->evaluated);
}

// A text that compiles but whose x cannot be read, with the fault the read must end in.
struct FaultCase {
  const char* source;
  CellFault fault;
  const char* cell;  // CellText of the cell the fault names; empty: none
};

class CellFaults : public ::testing::TestWithParam<FaultCase> {};

TEST_P(CellFaults, EndReadingWithTheirReason) {
  const FaultCase& c = GetParam();
  ParsedProtocol protocol(c.source);
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  CellProblem problem;
  protocol.value("x", {}, &problem);
  EXPECT_EQ(problem.fault, c.fault) << c.source;
  // Without an expected cell the problem's variable is left untouched, as the fault may name none.
  if (*c.cell != '\0') {
    EXPECT_EQ(CellText(problem.variable, problem.indices), c.cell) << c.source;
  }
  // A fault while reading also raises the error flag of the whole scope, not only the caller's
  // problem.
  EXPECT_TRUE(protocol.scope().CompileError);
}

// A recursive fault names the cell that is met a second time: x through a and b in the second
// case, but v[1] in the third, where x merely leads into the loop. The index 3 - 2 is computed, so
// that loop shows only at the read. With two elements in v, k = 3 is out of bounds, while k = 2 is
// within them and fails for want of a formula. An index of 1E30 has to be refused before it is
// used as an integer.
INSTANTIATE_TEST_SUITE_P(
    Protocols, CellFaults,
    ::testing::Values(
        // Formulas defined through themselves end instead of recursing.
        FaultCase{"x = x + 1;\n", CellFault::kRecursive, "x[0,0,0,0]"},
        FaultCase{"x = a; a = b * 2; b = x;\n", CellFault::kRecursive, "x[0,0,0,0]"},
        FaultCase{"DIM v[2]; v[1] = v[3 - 2] + 1; x = v[1];\n", CellFault::kRecursive,
                  "v[1,0,0,0]"},
        // Computed indices outside the extents are refused, never used.
        FaultCase{"DIM v[2]; v = [1, 2]; k = 3; x = v[k];\n", CellFault::kOutOfBounds,
                  "v[3,0,0,0]"},
        FaultCase{"DIM v[2]; v = [1, 2]; k = -1; x = v[k];\n", CellFault::kOutOfBounds, ""},
        FaultCase{"DIM v[2]; v = [1, 2]; k = 1E30; x = v[k];\n", CellFault::kOutOfBounds, ""},
        FaultCase{"DIM v[2]; v[1] = 1; k = 2; x = v[k];\n", CellFault::kNoFormula, "v[2,0,0,0]"},
        // Accepted by the language, without a value.
        FaultCase{"x = TR(1);\n", CellFault::kOther, ""},
        FaultCase{"x = 2 @ 3;\n", CellFault::kOther, ""},
        FaultCase{"x = $(i, 1, 2, 3);\n", CellFault::kOther, ""},
        FaultCase{"x = (-8) ^ 100;\n", CellFault::kOther, ""}));

// Each variable is the next one plus 1, down to x5000 = 0, so reading x0 needs 5000 nested
// evaluations. Every single formula is short, which means that the limit on formula size does not
// catch this and the evaluator needs its own.
TEST(CellEvaluation, AChainDeeperThanTheEvaluatorAllowsEndsWithAMessage) {
  std::string source;
  for (int i = 0; i < 5000; ++i) source += "x" + std::to_string(i) + " = x" + std::to_string(i + 1) + " + 1;\n";
  source += "x5000 = 0;\n";
  // Names have 6 significant characters: x1000 and x10000 would collide, so
  // stay below that.
  ParsedProtocol protocol(source);
  ASSERT_TRUE(protocol.ok()) << protocol.message();
  CellProblem problem;
  CellValue(protocol.scope(), protocol.cell("x0"), &problem);
  EXPECT_EQ(problem.fault, CellFault::kTooDeep);

  // After a reset the scope is usable again in spite of the fault. x4900 is 100 steps from the end
  // of the chain, hence the value 100.
  ResetProtocol(protocol.scope());
  EXPECT_EQ(protocol.value("x4900"), 100);  // a short chain still reads
}

// ---- the pass after loading ---------------------------------------------

TEST(CheckProtocol, BindsConstantReferencesAndCreatesCellsOfUnassignedArrays) {
  ParsedProtocol protocol("DIM q[2]; y = q[2] + q[1];\n");
  ASSERT_TRUE(protocol.ok());
  EXPECT_EQ(protocol.checkProblem().fault, CellFault::kNone);
  // The first operand of the sum is the reference q[2], whose index is a constant.
  EXPECT_EQ(protocol.cell("y")->expression->operands[0]->kind, 9);
  // Nothing assigns q, so its cells come from the binding pass; without them there would be
  // nothing for SetCell to fill.
  EXPECT_NE(FindVariable(protocol.scope(), "q")->cells, nullptr);
}

TEST(CheckProtocol, NamesAMissingCellOfAnAssignedArray) {
  // A[2] is within the extents, but A has an assignment, so a missing element counts as forgotten
  // and no cell is made for it. The text still compiles: the fault shows in checkProblem() and not
  // in ok().
  ParsedProtocol missing("DIM A[3]; A[1] = 1; y = A[2];\n");
  ASSERT_TRUE(missing.ok());
  EXPECT_EQ(missing.checkProblem().fault, CellFault::kNoFormula);
  EXPECT_EQ(CellText(missing.checkProblem().variable, missing.checkProblem().indices),
            "A[2,0,0,0]");

  // A has no assignment here, so a missing cell could be created, but the extents are tested
  // first.
  ParsedProtocol outside("DIM A[3]; y = A[7];\n");
  ASSERT_TRUE(outside.ok());
  EXPECT_EQ(outside.checkProblem().fault, CellFault::kOutOfBounds);
  EXPECT_EQ(FindVariable(outside.scope(), "A")->cells, nullptr);  // no cell was made for it
}

// An index list has to fit the declared dimensions exactly: {1, 1, 0, 0} is refused for the
// one-dimensional q although both numbers are small. An unknown name gives null as well.
TEST(FindCell, GivesOnlyCellsWithinTheExtents) {
  ParsedProtocol protocol("DIM q[2], B[2]; B = [1, 2];\n");
  ASSERT_TRUE(protocol.ok());
  CompileScope& scope = protocol.scope();
  EXPECT_NE(FindCell(scope, "q", {2, 0, 0, 0}), nullptr);  // created: nothing assigns q
  EXPECT_EQ(FindCell(scope, "q", {3, 0, 0, 0}), nullptr);
  EXPECT_EQ(FindCell(scope, "q", {1, 1, 0, 0}), nullptr);
  EXPECT_EQ(FindCell(scope, "q", {-1, 0, 0, 0}), nullptr);
  EXPECT_NE(FindCell(scope, "B", {2, 0, 0, 0}), nullptr);
  EXPECT_EQ(FindCell(scope, "B", {0, 0, 0, 0}), nullptr);  // B is assigned: no new cells
  EXPECT_EQ(FindCell(scope, "C", {}), nullptr);
}

TEST(ParseReference, ReadsANameWithDimFormIndicesAndLeavesTheReaderAlone) {
  ParsedProtocol protocol("CONST k = 2; DIM A[3,3]; x = 1;\n");
  ASSERT_TRUE(protocol.ok());
  ModelContext context;
  CreateModelRoot(context, "TEST.MOD");
  // Three recognisable values, so that a write to the position or the reader by the parsing below
  // would show.
  context.ErrorLine = 7;
  context.ErrorColumn = 9;
  context.reader.charCount = 123;

  // Blanks inside the brackets are skipped, and k is looked up in the protocol's scope, giving 2.
  // An errorPos of 0 means success.
  const ParsedReference good = ParseReference(context, protocol.scope(), "A[ 3 , k ]");
  EXPECT_EQ(good.errorPos, 0);
  EXPECT_EQ(good.name, "A     ");
  EXPECT_EQ(good.indices, (CellIndices{3, 2, 0, 0}));

  // In order: a variable as index, an unknown constant, text after the reference, five indices, no
  // name, no closing bracket.
  for (const char* bad : {"A[x]", "A[m]", "A[1] 2", "A[1,2,3,4,5]", "[1]", "A[1"}) {
    EXPECT_NE(ParseReference(context, protocol.scope(), bad).errorPos, 0) << bad;
  }
  // Checked after the six failures, since an error is reported through errorPos alone and must
  // leave neither a message nor an error flag behind.
  EXPECT_EQ(context.ErrorLine, 7);
  EXPECT_EQ(context.ErrorColumn, 9);
  EXPECT_EQ(context.reader.charCount, 123);
  EXPECT_TRUE(context.LastMessage.empty());
  EXPECT_FALSE(protocol.scope().CompileError);
}

}  // namespace
}  // namespace velmo::test
