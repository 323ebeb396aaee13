// OUTPUT and the statements that set up its graph: the recording window,
// the graph's appearance and the legends of its curves.

#include <cmath>
#include <filesystem>
#include <memory>

#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {

// The model file name placed in the directory for generated files.
std::string modelNameInTempDir(const std::string& fileName, const std::string& tempDir) {
  // An empty directory leaves the model name as given, path included. Otherwise the name's own
  // path is dropped and its last part is joined to the directory.
  if (tempDir.empty()) return fileName;
  return (std::filesystem::path(tempDir) / std::filesystem::path(fileName).filename()).string();
}

}  // namespace

// The checks shared by the statements that change an existing graph. They act on the graph
// numbered OutputCount, and graphs count from 1, so a count of 0 would make them write to a slot
// that belongs to no graph.
bool StatementCompiler::graphChecks(const char* keyword) {
  if (root_.CurrentLevel == 0) {
    fail(msg::kGraphsInsideLoop);
    return false;
  }
  if (c_.OutputCount == 0) {
    fail(std::string(keyword) + ru(msg::kAfterOutput));
    return false;
  }
  return true;
}

// Parses the signal list into a descriptor, works out how many curves the surrounding loops
// produce and asks the host for a window. The graph gets its number k at the start, but
// OutputCount is raised at the very end, so a statement that fails is not counted.
void StatementCompiler::outputStatement() {
  if (graphStatementsSkipped()) {
    skipStatement();
    return;
  }
  if (root_.CurrentLevel == 0) {
    fail(msg::kGraphsInsideLoop);
    return;
  }
  if (c_.OutputCount >= kMaxOutputs) {
    fail(msg::kTooManyOutputs);
    return;
  }
  const int k = c_.OutputCount + 1;
  const int level = root_.CurrentLevel;
  auto descriptor = std::make_unique<OutputDescriptor>();
  c_.StopOut[k] = c_.LoopTo[level];
  c_.StartOut[k] = c_.LoopFrom[level];
  // Until StartOut, StopOut or StepOut says otherwise, the graph covers the whole loop in 300
  // steps: a loop from 0 to 30 is recorded every 0.1.
  c_.StepOut[k] = (static_cast<long double>(c_.StopOut[k]) - c_.StartOut[k]) / 300;

  int count = 0;
  // The end of the text keeps the loop going on purpose: the check for a name letter then reports
  // it, where leaving the loop would accept a list without its ';'.
  while (!failed() && (reader_.atEnd() || reader_.current() != ';')) {
    if (count >= kMaxCurves) {
      fail(msg::kTooManySignals);
      return;
    }
    reader_.skipBlanks();
    if (failed()) return;
    if (reader_.atEnd() || !isNameLetter(reader_.current())) {
      fail(msg::kBadCharacter);
      return;
    }
    InputRef& signal = descriptor->signals[static_cast<std::size_t>(count)];
    signal.name = reader_.readName();
    reader_.skipBlanks();
    if (failed()) return;
    int n = 0;
    if (!reader_.atEnd() && reader_.current() == ':') {
      reader_.skip();
      n = TruncatedCount(reader_.readNumber());
      if (failed()) return;
    }
    // Components are stored one above the written number, so "x" gives 1 and "x:2" gives 3.
    // legendStatement compares with the same n + 1, and ResolveOutputs takes the 1 off again.
    signal.component = n + 1;
    if (!reader_.atEnd() && reader_.current() == '*') {
      reader_.skip();
      const long double scale = reader_.readNumber();
      if (failed()) return;
      descriptor->scale[static_cast<std::size_t>(count)] = scale;
    }
    if (!reader_.atEnd() && reader_.current() == ',') reader_.advance();
    ++count;
  }
  if (failed()) return;
  descriptor->nSignals = static_cast<std::int16_t>(count);

  // Each outer loop multiplies the curves: 2 signals inside an outer loop of 5 iterations need 10.
  // The loop at the current level is left out, because its values run along the curve.
  long long curves = count;
  for (int outer = level - 1; outer >= 1; --outer) {
    if (c_.ResearchView != nullptr) {
      // A factor of 0 leaves the product as it is.
      const int factor = c_.ResearchView->familyFactor(outer);
      if (factor != 0) curves *= factor;
    } else {
      const ElementRecord* loop = root_.LoopElements[static_cast<std::size_t>(outer)];
      // A list loop stores its count of values as a negative number, hence the absolute value.
      const long double iterations = loop != nullptr ? std::fabs(loop->params()[2]) : 1;
      curves *= static_cast<long long>(std::min<long double>(std::round(iterations), 1e6L));
    }
    // Checked after each factor, so together with the cap of a million per loop the product stays
    // far from overflowing.
    if (curves > kMaxCurves) {
      fail(msg::kFamilyTooLarge);
      return;
    }
  }
  descriptor->nCurves = static_cast<std::int16_t>(curves);
  descriptor->level = static_cast<std::int16_t>(level);
  // Ownership is handed over here, so the code below reads the descriptor back through the
  // context.
  if (!StoreOutputDescriptor(c_, k, std::move(descriptor))) {
    fail(c_.LastMessage);
    return;
  }
  const OutputDescriptor& output = *c_.OutputDescriptors[static_cast<std::size_t>(k)];

  // Stays null when there is no host. The null is stored too, and the statements that style the
  // graph test for it.
  GraphTarget* window = nullptr;
  if (c_.host != nullptr) {
    // The host numbers windows from 0, the tables here from 1.
    window = c_.host->PrepareGraphWindow(k - 1, static_cast<int>(curves), OrderMode::Time,
                                         modelNameInTempDir(root_.fileName, c_.TempDir));
  }
  c_.GraphWindows[k] = window;
  if (window != nullptr) {
    for (int i = 0; i < curves; ++i) {
      window->setCurveScale(i, static_cast<float>(output.scale[static_cast<std::size_t>(i)]));
    }
  }
  c_.OutputCount = k;
}

// Serves StartOut, StopOut and StepOut, which differ in the table passed in. The value replaces
// the default that outputStatement stored for the latest graph, so the statement has to follow its
// OUTPUT. Errors in the expression are reported at once, even inside loops.
void StatementCompiler::outputWindowStatement(const char* keyword,
                                              std::array<Real48, kMaxOutputs + 1>& table) {
  if (graphStatementsSkipped()) {
    skipStatement();
    return;
  }
  if (!graphChecks(keyword)) return;
  long double value = 0;
  std::string text;
  if (!prepareFormula(root_.CurrentLevel, true, value, text)) return;
  if (!Real48::fits(value)) {
    fail(msg::kNumberTooLarge);
    return;
  }
  table[static_cast<std::size_t>(c_.OutputCount)] = value;
}

// Sets one property of the latest graph's window. The word after the keyword is checked even when
// there is no window, so a wrong word fails with or without a host.
void StatementCompiler::graphKeyword(const std::string& keyword) {
  if (graphStatementsSkipped()) {
    skipStatement();
    return;
  }
  struct Choice {
    const char* keyword;
    const char* syntax;
  };
  static constexpr Choice kChoices[] = {
      {"ORDER", msg::kOrderSyntax},   {"SCALE", msg::kScaleSyntax},
      {"LEGEND", msg::kLegendSyntax}, {"AXES", msg::kAxesSyntax},
      {"AXESSCALE", msg::kAxesScaleSyntax}, {"TITLE", nullptr},
  };
  const Choice* choice = nullptr;
  for (const Choice& c : kChoices) {
    if (SameName(keyword, c.keyword)) {
      choice = &c;
      break;
    }
  }
  if (choice == nullptr || !graphChecks(choice->keyword)) return;
  GraphTarget* window = c_.GraphWindows[static_cast<std::size_t>(c_.OutputCount)];

  // A null syntax message marks the one keyword that takes free text instead of a fixed word.
  if (choice->syntax == nullptr) {  // TITLE
    reader_.skipBlanks();
    if (!reader_.atEnd() && reader_.current() == ':') reader_.skip();
    const std::string title = reader_.readUpTo(';');
    if (!failed() && window != nullptr) window->SetGraphTitle(title);
    return;
  }
  const std::string word = reader_.readName();
  if (failed()) return;
  // Held as a std::string so that the comparisons below compare characters and not pointers.
  const std::string order = choice->keyword;
  bool known = true;
  if (order == "ORDER") {
    OrderMode mode = OrderMode::Time;
    if (SameName(word, "Time")) {
      mode = OrderMode::Time;
    } else if (SameName(word, "Track")) {
      mode = OrderMode::Track;
    } else if (SameName(word, "Izometr")) {
      mode = OrderMode::Izometr;
    } else if (SameName(word, "Acsonometr")) {
      mode = OrderMode::Acsonometr;
    } else {
      known = false;
    }
    if (known && window != nullptr) {
      window->setOrderMode(mode);
      // Time and Track start with separate axis scales, the other two modes with common ones. A
      // later AXESSCALE goes through the same setter and overrides this, while an ORDER after it
      // sets the default again.
      window->setAxesScaleSeparate(mode == OrderMode::Time || mode == OrderMode::Track);
    }
  } else {
    // isSecond doubles as the value for the setters: "LEGEND Off" matches the second word and
    // calls setLegendOff(true).
    const bool onOff = order == "LEGEND" || order == "AXES";
    const char* first = onOff ? "On" : "Common";
    const char* second = onOff ? "Off" : "Separate";
    const bool isSecond = SameName(word, second);
    known = isSecond || SameName(word, first);
    if (known && window != nullptr) {
      if (order == "SCALE") window->setScaleSeparate(isSecond);
      if (order == "LEGEND") window->setLegendOff(isSecond);
      if (order == "AXES") window->setAxesOff(isSecond);
      if (order == "AXESSCALE") window->setAxesScaleSeparate(isSecond);
    }
  }
  if (!known) fail(choice->syntax);
}

// Reached when a name is followed by ':'. It must stand after the loops are closed again, with at
// least one loop compiled before it. The legend goes to matching curves in each graph that has a
// window.
void StatementCompiler::legendStatement() {
  if (graphStatementsSkipped()) {
    skipStatement();
    return;
  }
  if (root_.CurrentLevel != 0 || root_.InnermostLevel <= 0) {
    fail(msg::kLegendAtEnd);
    return;
  }
  reader_.skip();  // ':'
  std::string text = reader_.readUpTo(';');
  if (failed()) return;
  // "n: text" names the curves of signal n.
  int n = 0;
  std::size_t p = 0;
  while (p < text.size() && isBlank(static_cast<unsigned char>(text[p]))) ++p;
  const std::size_t digitsStart = p;
  long long number = 0;
  while (p < text.size() && isDigit(static_cast<unsigned char>(text[p]))) {
    // Further digits are read but no longer added once the number reaches a million, so it never
    // passes 9999999 and fits an int.
    if (number < 1000000) number = number * 10 + (text[p] - '0');
    ++p;
  }
  const bool hasDigits = p > digitsStart;
  while (p < text.size() && isBlank(static_cast<unsigned char>(text[p]))) ++p;
  // Digits count as a signal number only with a ':' after them: "2: speed" sets n to 2, while "2
  // masses" stays whole as the legend of component 0.
  if (hasDigits && p < text.size() && text[p] == ':') {
    n = static_cast<int>(number);
    text = text.substr(p + 1);
  }
  for (int k = 1; k <= c_.OutputCount; ++k) {
    const OutputDescriptor* output = c_.OutputDescriptors[static_cast<std::size_t>(k)].get();
    GraphTarget* window = c_.GraphWindows[static_cast<std::size_t>(k)];
    if (output == nullptr || window == nullptr) continue;
    for (int i = 0; i < output->nSignals; ++i) {
      const InputRef& signal = output->signals[static_cast<std::size_t>(i)];
      if (SameName(signal.name, name_) && signal.component == n + 1) {
        window->SetCurveLegend(i, text);
      }
    }
  }
}

}  // namespace velmo
