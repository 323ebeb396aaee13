// Script reading: errors name the line and what is wrong.
#include "ui/platform/script.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// One bad line makes the whole parse fail: the first case has a good line before the bad one, and
// still no commands may come back.
TEST(Script, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  // The wait of 8640001 is one hundredth of a second more than a day (24 * 60 * 60 * 100 =
  // 8640000).
  const Case cases[] = {
      {"key F9\nkey F13\n", 2, "unknown key \"F13\""},
      {"jump 3\n", 1, "unknown command \"jump\""},
      {"key\n", 1, "key needs a key name"},
      {"type\n", 1, "type needs the text"},
      {"mouse move 1\n", 1, "mouse move needs X Y"},
      {"mouse click left 1 x\n", 1, "bad coordinate \"x\""},
      {"mouse click thumb 1 2\n", 1, "unknown mouse button \"thumb\""},
      {"mouse fly left 1 2\n", 1, "unknown mouse action \"fly\""},
      {"\n\nwait soon\n", 3, "bad wait time \"soon\""},
      {"wait -1\n", 1, "bad wait time"},
      {"wait 8640001\n", 1, "bad wait time"},
      {"snapshot\n", 1, "snapshot needs a file name"},
      {"quit now\n", 1, "quit takes nothing"},
      {"mouse move 99999 0\n", 1, "bad coordinate"},
  };
  for (const Case& c : cases) {
    const ScriptParse parse = parseScript(c.text);
    EXPECT_FALSE(parse.ok()) << c.text;
    EXPECT_EQ(parse.errorLine, c.line) << c.text;
    // The message is looked for inside the error, so a case may give just a part of it.
    EXPECT_NE(parse.error.find(c.message), std::string::npos) << c.text << " -> " << parse.error;
    EXPECT_TRUE(parse.commands.empty());
  }
}

// The script mixes a CRLF line end, leading blanks and a file name with a blank in it; none of
// these may disturb the kinds, line number, time or name.
TEST(Script, CommandsKeepTheirLinesAndArguments) {
  const ScriptParse parse = parseScript("wait idle\r\n  wait 150\nsnapshot out dir/a b.png\n");
  ASSERT_TRUE(parse.ok()) << parse.error;
  ASSERT_EQ(parse.commands.size(), 3u);
  EXPECT_EQ(parse.commands[0].kind, ScriptCommand::Kind::WaitIdle);
  EXPECT_EQ(parse.commands[1].kind, ScriptCommand::Kind::WaitTime);
  EXPECT_EQ(parse.commands[1].hundredths, 150u);
  EXPECT_EQ(parse.commands[1].line, 2);
  EXPECT_EQ(parse.commands[2].file, "out dir/a b.png");
}

TEST(Script, TypeKeepsBlanksInsideTheText) {
  const ScriptParse parse = parseScript("type a b\n");
  ASSERT_TRUE(parse.ok());
  // The text is put together again from the character codes of the Deliver commands, in order.
  std::string typed;
  for (const ScriptCommand& c : parse.commands) {
    if (c.kind == ScriptCommand::Kind::Deliver) typed += static_cast<char>(c.event.key.charCode);
  }
  EXPECT_EQ(typed, "a b");
}

}  // namespace
}  // namespace velmo
