/*
 * Builds the help source for the element kinds by joining a hand-written description text with the
 * kind table. The text is first parsed into an array indexed by kind code, and parsing fails
 * unless each code from 1 to kKindCount is fully described. Only then are the topics written: the
 * index first, then one topic per kind in table order, each with an English and a Russian block.
 * Table names are converted from code page 866 to UTF-8 on the way out.
 */
#include "model/kind_help.h"

#include <array>
#include <charconv>
#include <vector>

#include "model/core/cp866.h"
#include "model/element_kinds.h"

namespace velmo {

namespace {

// One kind's entry; `given` lets the reader tell a second @kind with the same code from the first.
struct Description {
  bool given = false;
  std::string titleEn, titleRu;
  std::vector<std::string> en, ru;
};

// Returns a view into the argument, so the argument's text must outlive the result. A carriage
// return is removed at the end only.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

std::string Name(const std::string& padded) { return cp866ToUtf8(Trim(padded)); }

// How many parameters or inputs a rule asks for, in words.
std::string Count(int rule, bool inputs, bool russian) {
  // Zero and positive rules are literal counts; the negative ones are named rules and are told
  // apart by the switch below.
  if (rule == 0) {
    if (!inputs) return russian ? "нет" : "none";
    return russian ? "нет (список входов можно опустить)" : "none (the input list may be left out)";
  }
  if (rule > 0) return std::to_string(rule);
  // The parameter `rule` does not hide the namespace of the same name here, because a name before
  // '::' is looked up only among namespaces and types.
  switch (rule) {
    case rule::Any:
      if (!inputs) return russian ? "любое число" : "any number";
      return russian ? "любое число (список можно опустить)" : "any number (the list may be left out)";
    case rule::LikeParameters: return russian ? "столько же, сколько параметров" : "as many as parameters";
    case rule::Odd: return russian ? "нечётное число" : "an odd number";
    case rule::Even:
      // The same rule reads differently for the two lists: no parameters at all still count as
      // even, while inputs need at least 2.
      if (!inputs) return russian ? "чётное число (можно ни одного)" : "an even number (none is allowed)";
      return russian ? "чётное число, не меньше 2" : "an even number, at least 2";
    default: return russian ? "хотя бы один" : "at least one";
  }
}

// A negative nState means the size is not fixed by the table but follows from the denominator's
// degree. Zero means there is no output to read, so the hint about name:n is left out.
std::string Slots(const ElementKind& k, bool russian) {
  if (k.nState < 0) {
    return russian ? "по степени знаменателя; слот 0 - выход"
                   : "from the denominator's degree; slot 0 is the output";
  }
  if (k.nState == 0) return russian ? "нет (у элемента нет выхода)" : "none (the element has no output)";
  return std::to_string(k.nState) + (russian ? "; слот 0 - выход, имя:n читает слот n"
                                             : "; slot 0 is the output, name:n reads slot n");
}

// Kinds with a single name carry it in both table fields; comparing after trimming keeps it from
// being shown twice.
std::string Names(const ElementKind& k) {
  const std::string a = Name(k.name);
  const std::string b = Name(k.name2);
  return a == b ? a : a + " (" + b + ")";
}

std::string KindTopic(const ElementKind& k, const Description& d) {
  const std::string names = Names(k);
  std::string out = "@topic " + std::to_string(KindHelpTopic(k.code)) + "\n";
  // Both languages share this one title line, split by '|', so it stands before the language
  // blocks.
  out += "@title " + names + ": " + d.titleEn + " | " + names + ": " + d.titleRu + "\n";
  for (bool russian : {false, true}) {
    out += russian ? "@ru\n" : "@en\n";
    const std::string a = Name(k.name);
    const std::string b = Name(k.name2);
    if (russian) {
      out += "Имена: " + (a == b ? a : a + " или " + b) + " (в любом регистре, важны первые 6 букв).\n\n";
      out += "  Параметров: " + Count(k.nParam, false, true) + "\n";
      out += "  Входов:     " + Count(k.nInput, true, true) + "\n";
      out += "  Состояний:  " + Slots(k, true) + "\n\n";
    } else {
      out += "Names: " + (a == b ? a : a + " or " + b) + " (in any case; the first 6 letters count).\n\n";
      out += "  Parameters: " + Count(k.nParam, false, false) + "\n";
      out += "  Inputs:     " + Count(k.nInput, true, false) + "\n";
      out += "  States:     " + Slots(k, false) + "\n\n";
    }
    // Description lines are copied as they are, so any help markup in them reaches the output
    // unchanged.
    for (const std::string& line : russian ? d.ru : d.en) out += line + "\n";
    out += russian ? "\nСм. также {операторы элементов:21}, {все типы элементов:100}.\n"
                   : "\nSee also {element statements:21}, {all element kinds:100}.\n";
  }
  return out + "\n";
}

std::string IndexTopic(const std::array<Description, kKindCount + 1>& d) {
  std::string out = "@topic " + std::to_string(kKindHelpIndexTopic) + "\n";
  out += "@title Element kinds | Типы элементов\n";
  for (bool russian : {false, true}) {
    out += russian ? "@ru\n" : "@en\n";
    // The number 57 is spelled out in both texts and not taken from kKindCount, so a change in the
    // number of kinds has to be made here by hand too.
    out += russian ? "Все 57 типов элементов, по кодам. Ссылка ведёт к описанию типа; во втором\n"
                     "столбце - второе имя типа.\n\n"
                   : "All 57 element kinds, by code. A reference leads to the kind; the second\n"
                     "column holds the kind's second name.\n\n";
    for (const ElementKind& k : ElementKinds()) {
      const std::string a = Name(k.name);
      const std::string b = Name(k.name2);
      // UTF-8 stores a Cyrillic letter in two bytes, so size() of the name itself would misalign
      // the columns; in code page 866 each character is one byte.
      std::string line = "  {" + a + ":" + std::to_string(KindHelpTopic(k.code)) + "}";
      // Columns by the shown characters (a Cyrillic letter is one of them).
      auto shown = [](const std::string& s) { return static_cast<int>(utf8ToCp866(s).size()); };
      // Pads the name to 9 shown characters but leaves at least one blank: a 6-letter name gets 3
      // blanks, a name of 9 or more gets 1.
      line += std::string(static_cast<std::size_t>(std::max(1, 9 - shown(a))), ' ') + b;
      line += std::string(static_cast<std::size_t>(std::max(1, 9 - shown(b))), ' ');
      const Description& desc = d[static_cast<std::size_t>(KindCode(k.code))];
      out += line + (russian ? desc.titleRu : desc.titleEn) + "\n";
    }
    out += russian ? "\nСм. {операторы элементов:21}.\n" : "\nSee {element statements:21}.\n";
  }
  return out + "\n";
}

// Returns false so that a caller can set the error and leave in one statement.
bool Fail(std::string& error, int line, const std::string& why) {
  error = "line " + std::to_string(line) + ": " + why;
  return false;
}

// A line-by-line reader with two pieces of state: `current` is the kind being described and `into`
// is the language list that takes plain lines. @kind sets the first and clears the second; @en and
// @ru set the second. On failure `out` may be partly filled.
bool ReadDescriptions(std::string_view text, std::array<Description, kKindCount + 1>& out, std::string& error) {
  Description* current = nullptr;
  std::vector<std::string>* into = nullptr;
  int lineNo = 0;
  std::size_t start = 0;
  while (start < text.size()) {
    auto end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    // Without this, a file with CRLF line ends would not match the exact comparisons with "@en"
    // and "@ru" below.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    // For a last line without a newline this gives size + 1, which also ends the loop.
    start = end + 1;
    ++lineNo;
    if (line.starts_with("@kind")) {
      std::string_view rest = Trim(line.substr(5));
      int code = 0;
      // from_chars stops at the first character that is not part of the number, and `ptr` marks
      // where the titles begin. An empty rest or an overflowing number sets `ec`.
      auto [ptr, ec] = std::from_chars(rest.data(), rest.data() + rest.size(), code);
      if (ec != std::errc() || code < 1 || code > kKindCount) return Fail(error, lineNo, "bad kind code");
      rest = rest.substr(static_cast<std::size_t>(ptr - rest.data()));
      const auto bar = rest.find('|');
      if (bar == std::string_view::npos) return Fail(error, lineNo, "@kind needs 'English | Russian' titles");
      current = &out[static_cast<std::size_t>(code)];
      if (current->given) return Fail(error, lineNo, "kind " + std::to_string(code) + " given twice");
      current->given = true;
      current->titleEn = std::string(Trim(rest.substr(0, bar)));
      current->titleRu = std::string(Trim(rest.substr(bar + 1)));
      // Text after a new @kind must wait for its own language marker; otherwise it would be added
      // to the previous kind.
      into = nullptr;
      continue;
    }
    if (line == "@en" || line == "@ru") {
      if (!current) return Fail(error, lineNo, "text outside a kind");
      into = line == "@en" ? &current->en : &current->ru;
      continue;
    }
    if (!into) {
      // The blank test comes first because front() must not be called on an empty line.
      if (Trim(line).empty() || line.front() == '#') continue;
      return Fail(error, lineNo, "text outside @en or @ru");
    }
    into->emplace_back(line);
  }
  // Kinds are numbered from 1, so element 0 of the array stays unused and is skipped. Trailing
  // blank lines are dropped because KindTopic adds its own blank line before the references.
  for (auto* d = &out[1]; d != out.data() + out.size(); ++d) {
    while (!d->en.empty() && Trim(d->en.back()).empty()) d->en.pop_back();
    while (!d->ru.empty() && Trim(d->ru.back()).empty()) d->ru.pop_back();
    const int code = static_cast<int>(d - out.data());
    // Runs after the trimming, so a block of nothing but blank lines counts as missing. The line
    // number reported here is that of the last line read.
    if (!d->given || d->en.empty() || d->ru.empty()) {
      return Fail(error, lineNo, "kind " + std::to_string(code) + " needs a title and both texts");
    }
  }
  return true;
}

}  // namespace

// Codes start at 1, so no kind shares the index's own number; code 5 gives topic 105.
int KindHelpTopic(Kind kind) { return kKindHelpIndexTopic + KindCode(kind); }

std::optional<std::string> KindHelpSource(std::string_view descriptions, std::string& error) {
  std::array<Description, kKindCount + 1> d;
  if (!ReadDescriptions(descriptions, d, error)) return std::nullopt;
  std::string out = "# Made by the build from the kind table and model/help/element_kinds.txt.\n\n";
  out += IndexTopic(d);
  for (const ElementKind& k : ElementKinds()) out += KindTopic(k, d[static_cast<std::size_t>(KindCode(k.code))]);
  return out;
}

}  // namespace velmo
