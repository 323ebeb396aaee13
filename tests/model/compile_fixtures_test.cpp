// Model files: compile and resolve errors with their positions, and the
// listing file compared byte for byte.

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/fake_host.h"
#include "tests/model/model_test_support.h"
#include "tests/support/test_support.h"

namespace velmo {
namespace {


TEST(CompileFixtures, ErrorsOfModelFiles) {
  struct Case {
    const char* file;
    const char* message;  // UTF-8
    int line;             // compile errors: the position of the error
    int column;
  };
  // Resolve errors come after the whole text was read: the position is the end.
  const Case cases[] = {
      {"MISSPAREN.MOD", "ошибка в выражении", 2, 12},
      {"AFTERNEXT.MOD", "недопустимый оператор ~b~ после конца цикла NEXT", 3, 5},
      {"BADKIND.MOD", "недопустимое ключевое слово или тип элемента: ~РЕЛЕ4", 1, 10},
      {"OPENCOMM.MOD", "конец файла при чтении комментария", 3, 0},
      {"UNRESOLV.MOD", "в ~g~ ссылка на несуществующий элемент ~zz", 1, 3},  // at g's statement
      {"OUTREF.MOD", "в OUTPUT ссылка на несуществующий элемент ~b", 4, 0},
      {"SIGNUM.MOD", "Недопустимый порядковый номер переменной состояния ~a~:~5", 4, 0},
      {"LEVEL.MOD", "Нельзя использовать ~a~ на данном уровне цикла", 6, 0},
  };
  for (const Case& c : cases) {
    test::FakeHost host;
    ModelContext context(nullptr, &host);
    CompileAndResolve(context, test::fixturePath(std::string("model/errors/") + c.file).string());
    EXPECT_EQ(context.modelStatus(), kModelFailed) << c.file;
    EXPECT_EQ(test::utf8(context.LastMessage), c.message) << c.file;
    EXPECT_EQ(context.ErrorLine, c.line) << c.file;
    EXPECT_EQ(context.ErrorColumn, c.column) << c.file;
  }
}

TEST(CompileFixtures, TheLevelQuestionCanAllowAnInnerSignal) {
  test::FakeHost host;
  host.accept = true;
  host.allow = true;
  ModelContext context(nullptr, &host);
  CompileAndResolve(context, test::fixturePath("model/errors/LEVEL.MOD").string());
  EXPECT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  ASSERT_EQ(host.questions.size(), 1u);
  EXPECT_EQ(test::utf8(host.questions[0]), "Сигнал ~a~ на верхних уровнях");
  EXPECT_TRUE(context.LevelOverride);

  test::FakeHost refusing;
  refusing.accept = true;  // accepted with the first item: must not be used
  ModelContext refused(nullptr, &refusing);
  CompileAndResolve(refused, test::fixturePath("model/errors/LEVEL.MOD").string());
  EXPECT_EQ(refused.modelStatus(), kModelFailed);
  EXPECT_EQ(test::utf8(refused.LastMessage), "Нельзя использовать ~a~ на данном уровне цикла");
}

TEST(CompileFixtures, ListingEchoesTheTextWithComputedConstants) {
  test::TempDir temp;
  ModelContext context;
  context.TempDir = temp.path().string();
  CreateModelRoot(context, test::fixturePath("model/listing/CONSTS.MOD").string());
  context.root->listing = true;
  CompileModel(context);
  EXPECT_EQ(context.modelStatus(), kModelCompiled) << test::utf8(context.LastMessage);
  EXPECT_EQ(context.ListingCount, 2);  // k and r were computed from other elements
  EXPECT_EQ(test::readFileBytes(temp / "CONSTS.PRN"),
            test::readFileBytes(test::fixturePath("model/listing/CONSTS.PRN")));
  // A loop pass during the run leaves the listing as it is.
  context.RunActive = true;
  ASSERT_TRUE(CompileLoopBody(context, context.root->LoopElements[1]));
  EXPECT_EQ(test::readFileBytes(temp / "CONSTS.PRN"),
            test::readFileBytes(test::fixturePath("model/listing/CONSTS.PRN")));
}

TEST(CompileFixtures, ListingShowsTheErrorUnderItsLine) {
  test::TempDir temp;
  ModelContext context;
  context.TempDir = temp.path().string();
  CreateModelRoot(context, test::fixturePath("model/listing/BADEXPR.MOD").string());
  context.root->listing = true;
  CompileModel(context);
  EXPECT_EQ(context.modelStatus(), kModelFailed);
  EXPECT_EQ(context.ErrorLine, 1);
  EXPECT_EQ(context.ErrorColumn, 8);  // the '*' that has no operand before it
  EXPECT_EQ(test::readFileBytes(temp / "BADEXPR.PRN"),
            test::readFileBytes(test::fixturePath("model/listing/BADEXPR.PRN")));
  // No temporary is left behind.
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(temp.path())) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
}

TEST(CompileFixtures, WithoutTempDirTheListingGoesNextToTheModel) {
  test::TempDir temp;
  const auto model = temp / "M.MOD";
  {
    std::ofstream out(model, std::ios::binary);
    out << "x = 1;\n";
  }
  ModelContext context;
  CreateModelRoot(context, model.string());
  context.root->listing = true;
  CompileModel(context);
  EXPECT_TRUE(std::filesystem::exists(temp / "M.PRN"));
}

}  // namespace
}  // namespace velmo
