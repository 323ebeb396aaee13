// The help file the build makes: every element kind and every part of the
// model language has its topic in both languages, every topic can be
// reached from the contents, and the examples in the help compile and run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "app/batch_command.h"
#include "app/batch_graph_host.h"
#include "model/compiler.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "model/element_kinds.h"
#include "model/kind_help.h"
#include "model/model_context.h"
#include "tests/app/command_outcome.h"
#include "tests/support/test_support.h"
#include "ui/toolkit/help_file.h"

namespace velmo {
namespace {

const HelpFile& projectHelp() {
  static const HelpFile help = [] {
    std::string error;
    auto file = readHelpFile(VELMO_HELP_FILE, error);
    EXPECT_TRUE(file) << error;
    return file ? *file : HelpFile{};
  }();
  return help;
}

std::string trimmed(const std::string& padded) {
  const auto end = padded.find_last_not_of(' ');
  return end == std::string::npos ? std::string() : padded.substr(0, end + 1);
}

std::set<int> linksOf(const std::string& text) {
  std::set<int> topics;
  for (const HelpLink& link : layoutHelpText(text, 0).links) topics.insert(link.topic);
  return topics;
}

TEST(HelpTexts, EveryElementKindHasATopicWithBothNamesInBothLanguages) {
  const HelpFile& help = projectHelp();
  const HelpTopic* index = help.find(kKindHelpIndexTopic);
  ASSERT_NE(index, nullptr);
  for (const ElementKind& kind : ElementKinds()) {
    SCOPED_TRACE(cp866ToUtf8(kind.name));
    const HelpTopic* topic = help.find(KindHelpTopic(kind.code));
    ASSERT_NE(topic, nullptr);
    for (Language language : {Language::English, Language::Russian}) {
      const std::string& title = topic->title.pick(language);
      const std::string& text = topic->text.pick(language);
      EXPECT_NE(title.find(trimmed(kind.name)), std::string::npos) << title;
      EXPECT_NE(text.find(trimmed(kind.name2)), std::string::npos);
      EXPECT_TRUE(linksOf(index->text.pick(language)).count(topic->number));
      EXPECT_TRUE(linksOf(text).count(kKindHelpIndexTopic));
    }
  }
}

// From the contents, following references, every topic is reached, in
// either language on its own.
TEST(HelpTexts, EveryTopicIsReachedFromTheContents) {
  const HelpFile& help = projectHelp();
  for (int topic : {20, 21, 22, 23, 24, 25, 26, 27, 28, 29, kKindHelpIndexTopic})
    EXPECT_NE(help.find(topic), nullptr) << topic;
  for (Language language : {Language::English, Language::Russian}) {
    std::set<int> seen{kHelpContentsTopic};
    std::vector<int> open{kHelpContentsTopic};
    while (!open.empty()) {
      const HelpTopic* t = help.find(open.back());
      open.pop_back();
      ASSERT_NE(t, nullptr);
      for (int next : linksOf(t->text.pick(language))) {
        if (seen.insert(next).second) open.push_back(next);
      }
    }
    for (const HelpTopic& t : help.topics) {
      EXPECT_TRUE(seen.count(t.number)) << "topic " << t.number << " unreachable in "
                                        << (language == Language::Russian ? "Russian" : "English");
    }
  }
}

// The indented lines of a text that are statements (they end in ";",
// before a comment).
std::vector<std::string> exampleStatements(const std::string& text) {
  std::vector<std::string> found;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!line.starts_with("  ")) continue;
    const auto comment = line.find('{');
    std::string code = trimmed(line.substr(0, comment));
    if (!code.empty() && code.back() == ';') found.push_back(code);
  }
  return found;
}

// Every example of an element kind, in either language (the Russian ones
// with the kinds' second names), compiles in the time loop of a model
// that has loaded the arm's protocol.
TEST(HelpTexts, TheExamplesOfTheElementKindsCompile) {
  const HelpFile& help = projectHelp();
  test::TempDir dir;
  std::filesystem::copy_file(test::sourceDir() / "examples/arm/ARM.PRO", dir / "ARM.PRO");
  int compiled = 0;
  for (const ElementKind& kind : ElementKinds()) {
    // The loop is the model's own.
    if (kind.code == Kind::For) continue;
    const HelpTopic* topic = help.find(KindHelpTopic(kind.code));
    ASSERT_NE(topic, nullptr);
    for (Language language : {Language::English, Language::Russian}) {
      const std::vector<std::string> examples = exampleStatements(topic->text.pick(language));
      if (examples.empty()) continue;
      std::string model = "MTree arm ARM.PRO;\nk = 1;\nkd = 0.5;\nf0 = 1;\nt FOR (0, 1, 0.01);\n";
      for (const std::string& e : examples) model += "  " + e + "\n";
      model += "next;\n";
      const auto file = dir / "EXAMPLE.MOD";
      std::ofstream(file, std::ios::binary | std::ios::trunc) << model;
      MemoryBudget budget;
      BatchGraphHost host(budget);
      ModelContext context(&budget, &host);
      CreateModelRoot(context, file.string());
      CompileModel(context);
      EXPECT_EQ(context.modelStatus(), kModelCompiled)
          << cp866ToUtf8(model) << cp866ToUtf8(context.LastMessage) << " at " << context.ErrorLine + 1 << ":"
          << context.ErrorColumn;
      ReleaseModelRoot(context);
      ++compiled;
    }
  }
  EXPECT_GT(compiled, 80);
}

// The indented lines of a topic's English text from the first that starts
// with `first` to the next empty or unindented one, without the indent.
std::string exampleModel(int topicNumber, const std::string& first) {
  const HelpTopic* topic = projectHelp().find(topicNumber);
  if (!topic) return {};
  std::string model;
  const std::string& text = topic->text.english;
  std::size_t start = 0;
  bool in = false;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    const std::string line = text.substr(start, end - start);
    start = end + 1;
    if (!in && line.starts_with("  " + first)) in = true;
    if (!in) continue;
    if (!line.starts_with("  ")) break;
    model += line.substr(2) + "\n";
  }
  return model;
}

// The first model of the help and its research example run as the help
// says.
TEST(HelpTexts, TheExampleModelsRun) {
  test::TempDir dir;
  const std::string lag = exampleModel(29, "{");
  std::ofstream(dir / "LAG.MOD", std::ios::binary) << lag;
  const test::CommandOutcome r = test::runCommand(runBatchCommand, {"--batch", (dir / "LAG.MOD").string()});
  EXPECT_EQ(r.code, 0) << lag << r.err;
  EXPECT_NE(r.out.find("LAG.GR1: 2 curves, "), std::string::npos) << r.out;

  const std::string study = exampleModel(28, "k FOR");
  std::ofstream(dir / "STUDY.MOD", std::ios::binary) << study;
  const test::CommandOutcome s = test::runCommand(runBatchCommand, {"--batch", (dir / "STUDY.MOD").string()});
  EXPECT_EQ(s.code, 0) << study << s.err;
  EXPECT_NE(s.out.find("STUDY.RSH: 3 nodes, 0 failed"), std::string::npos) << s.out;
}

}  // namespace
}  // namespace velmo
