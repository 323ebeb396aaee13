// RESEARCH: the loops around the statement become the axes of a research
// grid and the names it lists its criteria and error flags. EQN: an element
// whose value solves the equation written after its parameters.

#include <algorithm>
#include <cmath>

#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {

constexpr float kListStepStart = 1e37f;

// The grid of a range loop: N values from the smaller bound in steps of
// |step|, added in single precision.
void rangeGrid(const Real48* p, float& rangeMin, float& step, float& rangeMax, long long& count) {
  const float from = static_cast<float>(static_cast<long double>(p[3]));
  const float to = static_cast<float>(static_cast<long double>(p[4]));
  rangeMin = std::min(from, to);
  step = std::fabs(static_cast<float>(static_cast<long double>(p[5])));
  // The iteration count as written may be far beyond any grid.
  const long double written = p[2];
  count = written > kNodeMaskSize + 1 ? kNodeMaskSize + 1 : std::llround(written);
  rangeMax = rangeMin;
  for (long long k = 1; k < count && k <= kNodeMaskSize; ++k) rangeMax = rangeMax + step;
}

// The grid of a list loop: from the smallest value upward in steps of the
// smallest spacing of neighbours, up to the largest value or just past it.
void listGrid(const Real48* p, int values, float& rangeMin, float& step, float& rangeMax,
              long long& count) {
  rangeMin = rangeMax = static_cast<float>(static_cast<long double>(p[3]));
  step = kListStepStart;
  for (int k = 0; k < values; ++k) {
    const float v = static_cast<float>(static_cast<long double>(p[3 + k]));
    rangeMin = std::min(rangeMin, v);
    rangeMax = std::max(rangeMax, v);
    if (k > 0) {
      const float before = static_cast<float>(static_cast<long double>(p[2 + k]));
      step = std::min(step, std::fabs(v - before));
    }
  }
  count = 1;
  if (!(step > 0)) return;  // refused by the caller
  float x = rangeMin;
  const float last = rangeMax - 0.001f * step;
  while (x <= last && count <= kNodeMaskSize) {
    x = x + step;
    ++count;
  }
  rangeMax = x;
}

bool startsName(unsigned char c) { return isNameLetter(c) || isDigit(c); }

}  // namespace

bool StatementCompiler::researchGrid(ResearchRecord& record) {
  record.ParamCount = root_.CurrentLevel;
  for (int i = 1; i <= record.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const ElementRecord* loop = root_.LoopElements[a];
    if (loop == nullptr) return false;
    record.AxisName[a] = loop->name;
    const Real48* p = loop->params();
    float rangeMin = 0, step = 0, rangeMax = 0;
    long long count = 0;
    if (p[2] < 0) {
      const int values = static_cast<int>(std::llround(-static_cast<long double>(p[2])));
      listGrid(p, values, rangeMin, step, rangeMax, count);
      if (!(step > 0)) {
        // Equal neighbours give a step of 0: the grid would never end.
        fail(ru(msg::kGridZeroStep1) + TrimName(loop->name) + ru(msg::kGridZeroStep2));
        return false;
      }
    } else {
      rangeGrid(p, rangeMin, step, rangeMax, count);
    }
    if (count > kNodeMaskSize) {
      fail(ru(msg::kGridTooLarge1) + TrimName(loop->name) + ru(msg::kGridTooLarge2));
      return false;
    }
    record.NodeCount[a] = static_cast<std::int16_t>(count);
    record.Divisions[a] = 1;
    record.Step[a] = step;
    record.RangeMin[a] = record.ZoneMin[a] = record.Current[a] = rangeMin;
    record.RangeMax[a] = record.ZoneMax[a] = rangeMax;
    record.NodeIndex[a] = 1;
  }
  return true;
}

// Criteria up to "-" or ";" (flags = false), or error flags up to ";".
bool StatementCompiler::researchNames(ResearchRecord& record, bool flags) {
  const int limit = flags ? kMaxErrorFlags : kMaxResearchCriteria;
  int c = 0;
  for (;;) {
    reader_.skipBlanks();
    if (failed()) return false;
    if (reader_.atEnd()) break;
    const unsigned char next = reader_.current();
    if (next == ';' || (!flags && next == '-')) break;
    if (++c > limit) {
      fail(flags ? msg::kTooManyErrorFlags : msg::kTooManyCriteria);
      return false;
    }
    if (!startsName(next)) {
      fail(msg::kBadCharacter);
      return false;
    }
    const std::string name = reader_.readName();
    if (failed()) return false;
    reader_.skipBlanks();
    int n = 0;
    if (!reader_.atEnd() && reader_.current() == ':') {
      reader_.skip();
      n = TruncatedCount(reader_.readNumber());
      reader_.skipBlanks();
      if (failed()) return false;
    }
    const auto signal = static_cast<std::uint8_t>(std::min(n + 1, 255));
    const auto k = static_cast<std::size_t>(c);
    if (flags) {
      record.ErrorFlagName[k] = name;
      record.ErrorFlagSignal[k] = signal;
    } else {
      const int axis = record.ParamCount + c;
      const auto a = static_cast<std::size_t>(axis);
      record.AxisName[a] = name;
      record.CriterionSignal[k] = signal;
      record.Divisions[a] = 1;
      record.RangeMin[a] = record.ZoneMax[a] = CriterionRangeStart();
      record.RangeMax[a] = record.ZoneMin[a] = -CriterionRangeStart();
      if (axis <= kMaxResearchParams) record.NodeCount[a] = 1;
    }
    if (!reader_.atEnd() && reader_.current() == ',') reader_.skip();
  }
  if (flags) {
    record.ErrorFlagCount = static_cast<std::int16_t>(c);
  } else {
    record.CriterionCount = static_cast<std::int16_t>(c);
  }
  return !failed();
}

void StatementCompiler::researchStatement() {
  if (c_.ResearchPass != 0) {
    skipStatement();
    return;
  }
  if (root_.CurrentLevel == 0) {
    fail(msg::kResearchOutsideLoops);
    return;
  }
  if (root_.CurrentLevel == root_.InnermostLevel) {
    fail(msg::kResearchInInnermost);
    return;
  }
  if (c_.ResearchView != nullptr) {
    fail(msg::kResearchTwice);
    return;
  }
  ResearchSetup* research = c_.host ? c_.host->CreateResearchView(root_.fileName) : nullptr;
  if (research == nullptr) {
    c_.ownResearch = std::make_unique<RecordOnlyResearch>();
    research = c_.ownResearch.get();
  }
  c_.ResearchView = research;
  if (research->loadedFromFile()) {
    // A result file of another model (other loops around the statement)
    // would drive the wrong loops: the time loop itself, say.
    const ResearchRecord& loaded = research->record();
    bool matches = loaded.ParamCount == root_.CurrentLevel;
    for (int i = 1; matches && i <= loaded.ParamCount; ++i) {
      const ElementRecord* loop = root_.LoopElements[static_cast<std::size_t>(i)];
      matches = loop != nullptr && SameName(loaded.AxisName[static_cast<std::size_t>(i)], loop->name);
    }
    if (!matches) {
      fail(msg::kResultFileOfOtherModel);
      return;
    }
    skipStatement();
    return;
  }
  ResearchRecord& record = research->record();
  if (!researchGrid(record) || !researchNames(record, false)) return;
  if (record.CriterionCount == 0) {
    fail(msg::kTooFewCriteria);
    return;
  }
  record.ErrorFlagCount = 0;
  if (!reader_.atEnd() && reader_.current() == '-') {
    reader_.skip();
    if (!researchNames(record, true)) return;
  }
  research->completeSetup();
}

void StatementCompiler::equationStatement() {
  const ElementKind& kind = KindOf(Kind::Eqn);
  int count = 0;
  if (!readElementParameters(kind, count)) return;
  long double value = 0;
  if (!prepareFormula(root_.CurrentLevel + 1, root_.CurrentLevel == 0, value, text_)) return;
  if (text_.empty()) {
    fail(msg::kEquationSyntax);
    return;
  }
  // The four numbers stand before the text.
  ElementRecord* element = textElement(Kind::Eqn, 4, value);
  if (element == nullptr) return;
  for (int j = 0; j < 4; ++j) element->params()[j] = params_[static_cast<std::size_t>(j)];
}

}  // namespace velmo
