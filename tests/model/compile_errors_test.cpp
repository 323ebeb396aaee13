// Compile errors: the message, line and column of the first error.

#include <gtest/gtest.h>

#include "tests/support/fake_host.h"
#include "tests/model/model_test_support.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {

// The message must match exactly, including tildes and a trailing space. The position is where the
// compiler stood when it noticed the error, often past its cause: for "x = 1; x = 2;" it is column
// 10, the '=' after the second x.
struct ErrorCase {
  const char* source;
  const char* message;  // UTF-8
  int line;             // from 0
  int column;           // from 1
};

// Compiles source, not c.source, so that callers can put lines in front of a case or build long
// texts; those that do the latter leave c.source empty. Status, message and position are checked
// as one condition, so a miss prints both sides together.
void expectError(const ErrorCase& c, const std::string& source) {
  // A new host and context for each case, so no error or element of one text reaches the next.
  test::FakeHost host;
  ModelContext context(nullptr, &host);
  test::compileText(context, source);
  const std::string message = test::utf8(context.LastMessage);
  EXPECT_TRUE(context.modelStatus() == kModelFailed && message == c.message &&
              context.ErrorLine == c.line && context.ErrorColumn == c.column)
      << source << "\n  gave status " << int(context.modelStatus()) << " \"" << message << "\" "
      << context.ErrorLine << ":" << context.ErrorColumn << "\n  expected \"" << c.message << "\" "
      << c.line << ":" << c.column;
}

constexpr const char* kLoop = "t FOR (0, 1, 0.1);\n";  // line 0 of the loop cases

// Each text stands alone, so the line is 0 throughout. Count errors show up only once the list has
// been read: "d DIV (1, 2) (a);" has two parameters and one input and is refused at the ';' in
// column 17.
const ErrorCase kStatementErrors[] = {
    {"x = 1; x = 2;", "имя ~x~ уже есть в модели", 0, 10},
    {"1x = 2;", "неправильное имя переменной", 0, 1},
    {"= 2;", "неправильное имя переменной", 0, 1},
    {": 2;", "неправильное имя переменной", 0, 1},
    {"x 5;", "неправильное имя переменной", 0, 3},
    {"x FOO (1) (a);", "недопустимое ключевое слово или тип элемента: ~FOO", 0, 6},
    {"x = (1+2;", "ошибка в выражении", 0, 9},
    {"x = 1+ZZ;", "Имя ~ZZ~ не найдено", 0, 9},
    {"x = 1 + 2)3;", "ошибка в выражении", 0, 10},
    {"x = 1/0;", "ошибка в выражении", 0, 7},
    {"x = 1 }+2;", "ошибка в выражении", 0, 5},
    {"g U 1 (a);", "недопустимый символ", 0, 5},
    {"g U (1 (a);", "ошибка в выражении", 0, 7},
    {"g U (1; (a);", "недопустимый символ; вероятно, пропущено \")\"", 0, 7},
    {"g U (1/0) (a);", "ошибка в выражении", 0, 8},
    {"g U (1) a;", "недопустимый символ", 0, 9},
    {"g U (1) (a,-b);", "неправильное имя переменной", 0, 12},
    {"s SET (1) (a);", "неправильное описание звена типа \"Set\"", 0, 6},
    // Counts of parameters, inputs and initial values.
    {"d DIV (1, 2) (a);", "должно быть ~2~ входа(ов)", 0, 17},
    {"s SUM () (a);", "должен быть хотя бы один параметр", 0, 9},
    {"v V (1, 2, 3);", "количество параметров должно быть четным", 0, 14},
    {"r RELAY (1, 2) (a);", "должно быть ~3~ параметра(ов)", 0, 16},
    {"t TABLE (1, 0, 0, 1) (a);", "количество параметров должно быть нечетным", 0, 22},
    {"k KEY () ();", "должен быть хотя бы один вход", 0, 12},
    {"a U (1);", "недопустимый символ", 0, 8},
    {"g INT (1, 2, 3) (a) (1, 2, 3);", "слишком много начальных значений", 0, 29},
    // The transfer function.
    {"w L (p2) (u);", "недопустимое звено ", 0, 10},
    {"w L (1 + p + 2p) (u);", "одинаковые степени P", 0, 16},
    {"w L (p10) (u);", "недопустимая степень P", 0, 9},
    {"w L (1 + x) (u);", "Синтаксическая ошибка", 0, 10},
    {"w L (x) (u);", "недопустимый символ", 0, 6},
    {"w L (1 + -p) (u);", "Синтаксическая ошибка", 0, 10},
    {"w L (1 + (1/0)p) (u);", "ошибка в выражении", 0, 13},
    // Tables.
    {"t TABLE (0, 1, 1) (u);", "Меньше двух точек в таблице задавать нельзя", 0, 19},
    {"t TABLE (3, 0, 0, 1, 1) (u);", "Первый параметр - режим аппроксимации (0-ступеньки,1-линии,2-сплайн)", 0, 25},
    {"t TABLE (2, 1, 0, 1, 1) (u);", "в таблице совпадают значения аргумента", 0, 25},
};

TEST(CompileErrors, StatementsReportMessageLineAndColumn) {
  for (const ErrorCase& c : kStatementErrors) expectError(c, c.source);
}

// These follow kLoop, so a first next closes the t loop and a second one has nothing left to
// close. An empty range such as (1, 0, 0.5) and an empty list [] give the same message. In the
// message with \x03 the escape ends at the Cyrillic letter; a digit or a Latin letter from a to f
// in its place would be read as part of it.
const ErrorCase kLoopErrors[] = {
    {"next; next;", "нет начала цикла FOR", 1, 11},
    {"next; x = 1;", "недопустимый оператор ~x~ после конца цикла NEXT", 1, 9},
    {"next; g U (1) (t);", "недопустимый оператор ~g~ после конца цикла NEXT", 1, 9},
    {"k FOR [1, 2]; next; next;", "внутренний цикл должен быть вида Время=От,До,Шаг_инт", 1, 19},
    {"k FOR (1, 2); next;", "должно быть 3 параметра: от,до,шаг", 1, 13},
    {"k FOR (1, 0, 0.5);", "нулевое количество итераций цикла по ~k", 1, 18},
    {"k FOR [];", "нулевое количество итераций цикла по ~k", 1, 9},
    {"k FOR 1, 2;", "надо писать ~FOR (от,до,шаг)~\r\x03или ~FOR [знач1,знач2,...]", 1, 7},
    {"k FOR (0, 1, 0);", "нулевой шаг цикла по ~k", 1, 16},
    {"next; k FOR (0, 1, 1);", "недопустимый оператор ~k~ после конца цикла NEXT", 1, 9},
    // Outputs and graph statements.
    {"StepOut 3;", "StepOut должно быть после OUTPUT", 1, 8},
    {"ORDER Time;", "ORDER должно быть после OUTPUT", 1, 6},
    {"OUTPUT t; ORDER Polar;", "Ситнаксис: ORDER Time|Track|Izometr", 1, 22},
    {"OUTPUT t; ORDER 5;", "неправильное имя переменной", 1, 17},
    {"OUTPUT t; SCALE Wide;", "Ситнаксис: SCALE Common|Separate", 1, 21},
    {"OUTPUT t; LEGEND Maybe;", "Ситнаксис: LEGEND On|Off", 1, 23},
    {"OUTPUT t; AXES No;", "Ситнаксис: AXES On|Off", 1, 18},
    {"OUTPUT t; AXESSCALE One;", "Ситнаксис: AXESSCALE Common|Separate", 1, 24},
    {"OUTPUT t; StopOut ZZ;", "Имя ~ZZ~ не найдено", 1, 21},
    {"OUTPUT 5;", "недопустимый символ", 1, 8},
    {"x: Speed;", "названия сигналов для графиков следует размещать в самом конце текста", 1, 2},
};

TEST(CompileErrors, LoopsAndOutputsReportMessageLineAndColumn) {
  for (const ErrorCase& c : kLoopErrors) expectError(c, std::string(kLoop) + c.source);
}

// The same statements that kLoopErrors tests inside a loop, here with no FOR open. OUTPUT is
// refused at the word after it, column 8, the other two right behind their keyword.
TEST(CompileErrors, OutsideLoopsGraphStatementsAreRefused) {
  expectError({"", "описание графиков должно быть внутри цикла FOR-NEXT", 0, 8}, "OUTPUT x;");
  expectError({"", "описание графиков должно быть внутри цикла FOR-NEXT", 0, 9}, "StartOut 1;");
  expectError({"", "описание графиков должно быть внутри цикла FOR-NEXT", 0, 6}, "TITLE x;");
}

// Each limit is met by the first item too many, and the expected position names that item, so a
// limit that moves by one in either direction changes the result.
TEST(CompileErrors, NestingAndCountLimits) {
  std::string ten;
  for (int i = 0; i < 10; ++i) ten += "L" + std::to_string(i) + " FOR (0, 1, 1);\n";
  expectError({"", "слишком много вложенных циклов", 9, 7}, ten);

  // After a next only graph statements may follow, so a second loop at one
  // level is refused as a statement after the loop.
  expectError({"", "недопустимый оператор ~c~ после конца цикла NEXT", 2, 3},
              "a FOR (0, 1, 1);\nb FOR (0, 1, 1); next;\nc FOR (0, 1, 1);");

  std::string outputs = kLoop;
  for (int i = 0; i < 17; ++i) outputs += "OUTPUT t;\n";
  expectError({"", "слишком много OUTPUT", 17, 8}, outputs);

  std::string signals = std::string(kLoop) + "OUTPUT t";
  // Starts at 1 because "OUTPUT t" already names one signal; 255 more make 256.
  for (int i = 1; i < 256; ++i) signals += ",t";
  {
    test::FakeHost host;
    ModelContext context(nullptr, &host);
    test::compileText(context, signals + ";");
    // The same text without the extra signal has to compile, which shows that the refusal below
    // comes from the count alone.
    EXPECT_EQ(context.modelStatus(), kModelCompiled);  // 256 signals at level 1
    EXPECT_EQ(context.OutputDescriptors[1]->nCurves, 256);
  }
  // The 256 signals take 8 + 255 * 2 = 518 characters, the comma is the 519th, and the 257th t
  // stands in column 520.
  expectError({"", "слишком много графиков", 1, 520}, signals + ",t;");

  // 4 signals below outer loops of 8 and 10 iterations: 320 curves.
  expectError({"", "слишком большое семейство графиков", 3, 18},
              "a FOR (1, 8, 1);\nb FOR (1, 10, 1);\nt FOR (0, 1, 0.1);\nOUTPUT t, t, t, t;");
}

TEST(CompileErrors, MissingFileNamesTheFile) {
  ModelContext context;
  CreateModelRoot(context, "/nonexistent/NOPE.MOD");
  // Set between creating the root and compiling, so that the last check asks about a listing that
  // was really requested.
  context.root->listing = true;
  CompileModel(context);
  EXPECT_EQ(context.modelStatus(), kModelFailed);
  EXPECT_EQ(test::utf8(context.LastMessage), "Файл ~/nonexistent/NOPE.MOD ~не найден !");
  // With no TempDir set, a listing goes next to the model under the extension PRN, so this is
  // where one would appear.
  EXPECT_FALSE(std::filesystem::exists("/nonexistent/NOPE.PRN"));
}

}  // namespace
}  // namespace velmo
