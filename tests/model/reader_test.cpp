// The character reader and its token readers.

#include <gtest/gtest.h>

#include "model/reader.h"
#include "tests/model/model_test_support.h"

namespace velmo {
namespace {

struct ReaderFixture {
  ModelContext context;
  Reader reader{context};
  ReaderFixture() { CreateModelRoot(context, "R.MOD"); }
  Reader& file(const std::string& utf8) {
    reader.startFile(test::cp(utf8));
    return reader;
  }
};

TEST(Reader, CommentsSeparateNothingAndNest) {
  ReaderFixture f;
  EXPECT_EQ(f.file("AB{comment}CD;").readName(), "ABCD  ");
  EXPECT_EQ(f.file("{ a { b } c } X1;").readName(), "X1    ");
  EXPECT_FALSE(f.reader.failed());
  // Deep nesting is counted, not recursed.
  EXPECT_EQ(f.file(std::string(100000, '{') + std::string(100000, '}') + "Z;").readName(), "Z     ");
}

TEST(Reader, NamesKeepSixCharactersAndTheirClasses) {
  struct Case {
    const char* text;
    const char* name;  // UTF-8, 6 characters
    bool ok;
  };
  const Case cases[] = {
      {"Velocity;", "Veloci", true}, {"q';", "q'    ", true},   {"q\";", "q\"    ", true},
      {"_a&b;", "_a&b  ", true},     {"скорость;", "скорос", true}, {"ёж;", "      ", false},
      {"5x;", "      ", false},      {"x", "x     ", false},  // a name at the end of the file
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    EXPECT_EQ(test::utf8(f.file(c.text).readName()), c.name) << c.text;
    EXPECT_EQ(f.reader.failed(), !c.ok) << c.text;
  }
  ReaderFixture f;
  f.file("x");
  f.reader.readName();
  EXPECT_EQ(test::utf8(f.context.LastMessage), "конец файла при чтении имени");
}

TEST(Reader, NumbersAreBuiltStepByStepAsRealsThenScaled) {
  struct Case {
    const char* text;
    long double value;  // computed as the reader does: each step rounded to a 48-bit real
  };
  const Case cases[] = {
      {"12;", 12},
      {".5;", 0.5},
      {"3.;", 3},
      {"1.5E3;", 1500},
      {"1e+2;", 100},
      {"1E-2;", Real48::round(Real48::round(0.1L) * Real48::round(0.1L))},
      {"180%;", Real48::round(180 * Real48::round(0.0174533L))},
      {"90 %;", Real48::round(90 * Real48::round(0.0174533L))},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    f.file(c.text);
    f.reader.advance();
    EXPECT_EQ(f.reader.readNumber(), c.value) << c.text;
    EXPECT_FALSE(f.reader.failed()) << c.text;
  }
  ReaderFixture degrees;
  degrees.file("180%;");
  degrees.reader.advance();
  EXPECT_NEAR(static_cast<double>(degrees.reader.readNumber()), 3.141594, 1e-6);  // 180 x 0.0174533
}

TEST(Reader, NumberErrorsHaveMessages) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"12", "конец файла при чтении числа"},  // the digit loop ends at the end of the text
      {"1.5", "конец файла при чтении числа"},
      {"1E", "конец файла при чтении числа"},
      {"1E39;", "слишком большое число"},
      {"1E38;", ""},
      {"99999999999999999999999999999999999999999;", "слишком большое число"},
  };
  for (const Case& c : cases) {
    ReaderFixture f;
    f.file(c.text);
    f.reader.advance();
    f.reader.readNumber();
    EXPECT_EQ(test::utf8(f.context.LastMessage), c.message) << c.text;
  }
  ReaderFixture f;
  f.file("x;");
  f.reader.advance();
  EXPECT_EQ(f.reader.readInteger(), 0);
  EXPECT_EQ(test::utf8(f.context.LastMessage), "ошибка в записи числа");
}

TEST(Reader, LinesColumnsAndCharacterCount) {
  ReaderFixture f;
  f.file("ab\r\ncd\nef");
  Reader& r = f.reader;
  r.advance();  // a
  EXPECT_EQ(f.context.ErrorLine, 0);
  EXPECT_EQ(f.context.ErrorColumn, 1);
  r.advance();
  r.advance();  // c: a line break counts 2
  EXPECT_EQ(r.current(), 'c');
  EXPECT_EQ(f.context.ErrorLine, 1);
  EXPECT_EQ(f.context.ErrorColumn, 1);
  EXPECT_EQ(r.charCount(), 5);
  r.advance();
  r.advance();  // e
  EXPECT_EQ(f.context.ErrorLine, 2);
  EXPECT_EQ(r.charCount(), 9);
  r.advance();  // f, the last character, is still delivered
  EXPECT_EQ(r.current(), 'f');
  EXPECT_FALSE(r.atEnd());
  r.advance();
  EXPECT_TRUE(r.atEnd());
}

TEST(Reader, StringModeDeliversItsCharactersThenTheEnd) {
  ReaderFixture f;
  f.reader.startString("A[1,2]");
  std::string seen;
  f.reader.advance();
  while (!f.reader.atEnd()) {
    seen += static_cast<char>(f.reader.current());
    f.reader.advance();
  }
  EXPECT_EQ(seen, "A[1,2]");
  f.reader.startString("AB");
  EXPECT_EQ(f.reader.readName(), "AB    ");  // the end of the buffer ends a name normally
  EXPECT_FALSE(f.reader.failed());
}

TEST(Reader, ReadUpToKeepsTheLastCharacterOfTheText) {
  ReaderFixture f;
  f.file("Speed km/h");
  f.reader.advance();
  EXPECT_EQ(f.reader.readUpTo(';'), "Speed km/h");
  f.file("abc{x};rest");
  f.reader.advance();
  EXPECT_EQ(f.reader.readUpTo(';'), "abc");
  EXPECT_EQ(f.reader.current(), ';');
  f.file("a{x}");  // a comment closed by the last character is complete
  f.reader.advance();
  EXPECT_EQ(f.reader.readUpTo(';'), "a");
  EXPECT_FALSE(f.reader.failed());
}

TEST(Reader, ExpectNamesTheMissingCharacter) {
  ReaderFixture f;
  f.file("1 , 2 ) x");
  f.reader.advance();
  f.reader.advance();
  EXPECT_TRUE(f.reader.expect(')'));
  f.reader.advance();
  EXPECT_FALSE(f.reader.expect(')'));
  EXPECT_FALSE(f.reader.failed());
  EXPECT_FALSE(f.reader.expect(')'));
  EXPECT_EQ(test::utf8(f.context.LastMessage), "недопустимый символ; вероятно, пропущено \")\"");
  EXPECT_EQ(f.context.ErrorColumn, 9);
}

TEST(Reader, RestartSkipsToAPositionWithCommentsCounted) {
  ReaderFixture f;
  f.file("a{xx};\r\nbc");
  f.reader.restartAt(9);  // a { x x } ; CR LF(2) b
  EXPECT_EQ(f.reader.current(), 'b');
  EXPECT_EQ(f.context.ErrorLine, 1);
}

// A UTF-8 file reads as the same text in code page 866; a character that
// the page lacks stops the reader where it stands, even inside a comment,
// with the column counted in characters.
TEST(Reader, Utf8FilesReadAsCodePage866) {
  ReaderFixture f;
  f.reader.startFile("{мой} скорость;");
  EXPECT_EQ(f.reader.readName(), test::cp("скорос"));
  EXPECT_FALSE(f.reader.failed());

  struct Case {
    const char* text;
    int line;    // from 0
    int column;  // from 1
  };
  const Case cases[] = {
      {"x €;", 0, 3},
      {"a;\r\n{ угол в ° и € }", 1, 14},
      {"щ = 1;\nщ2 = щ + €;", 1, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ReaderFixture g;
    g.reader.startFile(c.text);
    while (!g.reader.failed() && !g.reader.atEnd()) g.reader.advance();
    ASSERT_TRUE(g.reader.failed());
    EXPECT_EQ(test::utf8(g.context.LastMessage), "символа ~U+20AC~ нет в кодовой странице 866");
    EXPECT_EQ(g.context.ErrorLine, c.line);
    EXPECT_EQ(g.context.ErrorColumn, c.column);
  }
}

}  // namespace
}  // namespace velmo
