/*
 * Reads the help source line by line into topics, collecting the English and Russian lines of the
 * current topic in two buffers as code page 866. A topic is closed, and its buffers joined into
 * texts, when the next @topic or the end of the source comes. References are checked last, against
 * the complete set of topics, so a text may refer to a topic further down. The first error ends
 * the parse with a message and no help file.
 */
#include "ui/toolkit/help_source.h"

#include <charconv>
#include <set>
#include <vector>

#include "model/core/cp866.h"

namespace velmo {

namespace {

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// A line that starts a paragraph: empty, or indented (tables, examples).
bool standsAlone(std::string_view line) {
  // The emptiness test comes first, since front() on an empty view is undefined.
  return trim(line).empty() || line.front() == ' ' || line.front() == '\t';
}

// The lines of a paragraph become one line, which the viewer wraps to its
// window; empty and indented lines keep their own.
std::string joinLines(std::vector<std::string> lines) {
  while (!lines.empty() && trim(lines.back()).empty()) lines.pop_back();
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    // Two lines are joined by a blank just when neither stands alone: "a", "b", "", "c" become "a
    // b\n\nc".
    if (i) out += standsAlone(lines[i]) || standsAlone(lines[i - 1]) ? '\n' : ' ';
    // Trimming is limited to a line that a joining blank will follow, so that the joint is one
    // blank wide; indented lines keep their blanks, which table rows rely on.
    out += i + 1 < lines.size() && !standsAlone(lines[i + 1]) && !standsAlone(lines[i])
               ? std::string(trim(lines[i]))
               : lines[i];
  }
  return out;
}

bool fail(std::string& error, int line, const std::string& why) {
  error = "line " + std::to_string(line) + ": " + why;
  return false;
}

bool checkReferences(const HelpFile& help, std::string& error) {
  std::set<int> numbers;
  for (const auto& t : help.topics) numbers.insert(t.number);
  for (const auto& t : help.topics) {
    for (const auto* text : {&t.text.english, &t.text.russian}) {
      // The layout serves as the reference parser here; the lines it makes are not used.
      for (const auto& link : layoutHelpText(*text, 0).links) {
        if (!numbers.count(link.topic)) {
          error = "topic " + std::to_string(t.number) + " refers to missing topic " +
                  std::to_string(link.topic);
          return false;
        }
      }
    }
  }
  return true;
}

}  // namespace

std::optional<HelpFile> parseHelpSource(std::string_view utf8, std::string& error) {
  HelpFile help;
  std::set<int> seen;
  enum class In { Nothing, English, Russian } in = In::Nothing;
  std::vector<std::string> english;
  std::vector<std::string> russian;
  bool haveEnglish = false;
  bool haveRussian = false;
  int topicLine = 0;
  // Finishes the last topic in help.topics; before the first @topic there is none, and that is no
  // error. The buffers are shared by the topics, so they must be emptied here.
  auto closeTopic = [&]() {
    if (help.topics.empty()) return true;
    auto& t = help.topics.back();
    t.text.english = joinLines(english);
    t.text.russian = joinLines(russian);
    english.clear();
    russian.clear();
    if (!haveEnglish || !haveRussian)
      return fail(error, topicLine, "topic " + std::to_string(t.number) + " needs @en and @ru");
    return true;
  };
  int lineNo = 0;
  std::size_t start = 0;
  while (start < utf8.size()) {
    auto end = utf8.find('\n', start);
    if (end == std::string_view::npos) end = utf8.size();
    std::string_view line = utf8.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    start = end + 1;
    ++lineNo;
    if (line.starts_with("@topic")) {
      if (!closeTopic()) return std::nullopt;
      const auto value = trim(line.substr(6));
      int number = -1;
      auto [ptr, ec] = std::from_chars(value.data(), value.data() + value.size(), number);
      // from_chars has to use up the whole value: "12a" stops at the a and is refused, as are an
      // empty value and one too large for int.
      if (ec != std::errc() || ptr != value.data() + value.size() || number < 0 || number > 65535) {
        fail(error, lineNo, "bad topic number");
        return std::nullopt;
      }
      if (!seen.insert(number).second) {
        fail(error, lineNo, "topic " + std::to_string(number) + " given twice");
        return std::nullopt;
      }
      help.topics.push_back(HelpTopic{number, {}, {}});
      in = In::Nothing;
      haveEnglish = haveRussian = false;
      topicLine = lineNo;
      continue;
    }
    if (line.starts_with("@title")) {
      if (help.topics.empty()) {
        fail(error, lineNo, "@title outside a topic");
        return std::nullopt;
      }
      const auto rest = line.substr(6);
      const auto bar = rest.find('|');
      if (bar == std::string_view::npos) {
        fail(error, lineNo, "@title needs 'English | Russian'");
        return std::nullopt;
      }
      help.topics.back().title = TextPair::fromUtf8(trim(rest.substr(0, bar)), trim(rest.substr(bar + 1)));
      in = In::Nothing;
      continue;
    }
    if (line == "@en" || line == "@ru") {
      if (help.topics.empty()) {
        fail(error, lineNo, "text outside a topic");
        return std::nullopt;
      }
      in = line == "@en" ? In::English : In::Russian;
      (in == In::English ? haveEnglish : haveRussian) = true;
      continue;
    }
    if (in == In::Nothing) {
      // A '#' line is skipped here alone; inside @en or @ru it is text.
      if (trim(line).empty() || line.front() == '#') continue;
      fail(error, lineNo, "text outside @en or @ru");
      return std::nullopt;
    }
    (in == In::English ? english : russian).push_back(utf8ToCp866(line));
  }
  // No @topic follows the last topic, so it is closed here.
  if (!closeTopic()) return std::nullopt;
  if (!checkReferences(help, error)) return std::nullopt;
  return help;
}

}  // namespace velmo
