/*
 * Takes help text through its stages: the marked-up source is parsed into topics, the topics are
 * encoded to bytes and decoded again, and a topic's text is wrapped into lines with the positions
 * of its references. The parse and round-trip tests share one small bilingual source, while the
 * layout tests pass their text directly. Parsing and decoding give an empty result on failure and
 * explain it in the error string.
 */
#include "ui/toolkit/help_file.h"

#include <gtest/gtest.h>

#include "model/core/cp866.h"
#include "ui/toolkit/help_source.h"

namespace velmo {
namespace {

// Topic 0 refers to 37 and 38, so both must stay defined here: a reference to a missing topic
// makes the whole parse fail.
constexpr const char* kSource = R"(# comment
@topic 0
@title Contents | Содержание
@en
See {the licence:37} and {questions:38}.

@ru
Смотрите {лицензию:37}.
@topic 37
@title Licence | Лицензия
@en
Free.
@ru
Свободно.
@topic 38
@title FAQ | Вопросы
@en
Q?
@ru
В?
)";

TEST(HelpSource, ParsesTopicsInBothLanguages) {
  std::string error;
  const auto help = parseHelpSource(kSource, error);
  ASSERT_TRUE(help) << error;
  ASSERT_EQ(help->topics.size(), 3u);
  const auto* contents = help->find(0);
  ASSERT_NE(contents, nullptr);
  // The source is UTF-8, but parsed Russian text is held in CP866.
  EXPECT_EQ(contents->title.russian, utf8ToCp866("Содержание"));
  // References stay in the text as written, and the blank line before @ru is dropped.
  EXPECT_EQ(contents->text.english, "See {the licence:37} and {questions:38}.");
  EXPECT_EQ(help->find(37)->text.russian, utf8ToCp866("Свободно."));
  EXPECT_EQ(help->find(5), nullptr);
}

TEST(HelpSource, RejectsMalformedSources) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"text first\n", "line 1: text outside"},
      {"@topic x\n", "line 1: bad topic number"},
      {"@topic 1\n@title a | b\n@en\nx\n@ru\ny\n@topic 1\n", "line 7: topic 1 given twice"},
      {"@topic 2\n@title a | b\n@en\nx\n", "line 1: topic 2 needs @en and @ru"},
      {"@topic 2\n@title a | b\n@en\n{x:9}\n@ru\ny\n", "topic 2 refers to missing topic 9"},
  };
  for (const auto& [source, message] : cases) {
    std::string error;
    EXPECT_FALSE(parseHelpSource(source, error)) << source;
    EXPECT_NE(error.find(message), std::string::npos) << error;
  }
}

TEST(HelpFile, EncodesAndDecodesAndRejectsDamage) {
  std::string error;
  const auto help = parseHelpSource(kSource, error);
  ASSERT_TRUE(help);
  auto bytes = encodeHelpFile(*help);
  const auto back = decodeHelpFile(bytes, error);
  ASSERT_TRUE(back) << error;
  ASSERT_EQ(back->topics.size(), 3u);
  EXPECT_EQ(back->find(38)->title.english, "FAQ");
  EXPECT_EQ(back->find(0)->text.russian, help->find(0)->text.russian);

  // Empty input, a cut after seven bytes and a missing last byte must all be refused. The copies
  // are made before the extra byte is appended below.
  for (std::size_t cut : {std::size_t{0}, std::size_t{7}, bytes.size() - 1}) {
    std::vector<std::uint8_t> shorter(bytes.begin(), bytes.begin() + static_cast<long>(cut));
    EXPECT_FALSE(decodeHelpFile(shorter, error)) << cut;
  }
  bytes.push_back(0);
  EXPECT_FALSE(decodeHelpFile(bytes, error));
  EXPECT_NE(error.find("after the last topic"), std::string::npos);
}

TEST(HelpFile, LayoutWrapsAndPlacesReferences) {
  // A reference is not split: "Read the licence" needs 16 columns of the 12, so its 11 characters
  // go to a line of their own, though "Read the" would fit.
  const auto page = layoutHelpText("Read {the licence:37} now.\nSecond {x:1}", 12);
  ASSERT_EQ(page.lines.size(), 4u);
  EXPECT_EQ(page.lines[0], "Read");
  EXPECT_EQ(page.lines[1], "the licence");
  EXPECT_EQ(page.lines[2], "now.");
  EXPECT_EQ(page.lines[3], "Second x");
  ASSERT_EQ(page.links.size(), 2u);
  EXPECT_EQ(page.links[0].line, 1);
  EXPECT_EQ(page.links[0].column, 0);
  EXPECT_EQ(page.links[0].length, 11);
  EXPECT_EQ(page.links[0].topic, 37);
  EXPECT_EQ(page.links[1].column, 7);
  EXPECT_EQ(page.links[1].topic, 1);
}

// A table row goes on under its second column; a paragraph of the source,
// written over several lines, becomes one line and so is wrapped only once.
TEST(HelpFile, TableRowsWrapUnderTheirSecondColumnAndParagraphsOnce) {
  // The second column starts at 10. "load a " takes 7 more, which puts the link at 17; adding "
  // from" to the 22 characters would pass 24.
  const auto row = layoutHelpText("  F3      load a {model:2} from a file", 24);
  ASSERT_EQ(row.lines.size(), 2u);
  EXPECT_EQ(row.lines[0], "  F3      load a model");
  EXPECT_EQ(row.lines[1], "          from a file");
  ASSERT_EQ(row.links.size(), 1u);
  EXPECT_EQ(row.links[0].column, 17);

  std::string error;
  const auto help = parseHelpSource(
      "@topic 0\n@title T | T\n@en\nA paragraph written\nover three\nlines.\n\n  a row\n  another\nEnd.\n@ru\nТекст.\n",
      error);
  ASSERT_TRUE(help) << error;
  // Only the paragraph's lines are joined. The indented rows keep their line breaks, and "End."
  // does not run on from the last row.
  EXPECT_EQ(help->topics[0].text.english, "A paragraph written over three lines.\n\n  a row\n  another\nEnd.");
}

}  // namespace
}  // namespace velmo
