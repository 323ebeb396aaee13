// FOR and next: the loop nest. Outer loops are not unrolled; the engine
// compiles a loop body again for each further value of its loop.

#include <cmath>

#include "model/evaluator.h"
#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {
constexpr char kNewLine = 13;        // starts a new line in a message box
constexpr char kCentreLine = 3;      // centres the line that follows
}  // namespace

bool StatementCompiler::forStatement(int& nParam) {
  closeListing();  // the listing covers only the constants before the first loop
  if (!c_.RunActive && root_.CurrentLevel < root_.InnermostLevel) {
    fail(msg::kTwoLoopsOneLevel);
    return false;
  }
  if (root_.CurrentLevel + 1 > kMaxLoopLevels) {
    fail(msg::kTooManyLoops);
    return false;
  }
  ++root_.CurrentLevel;
  const int level = root_.CurrentLevel;
  c_.LoopBodyEnd[static_cast<std::size_t>(level)].known = false;
  params_[1] = level;
  reader_.skipBlanks();
  if (failed()) return false;
  const unsigned char open = reader_.atEnd() ? 0 : reader_.current();
  int values = 0;
  if (open == '[') {
    reader_.skip();
    if (!readParameters(']', 3, values)) return false;
    if (values > 0) {
      const Real48 first = params_[3];
      const Real48 lastValue = params_[static_cast<std::size_t>(2 + values)];
      c_.LoopFrom[level] = first;
      c_.LoopTo[level] = lastValue;
      c_.LoopStep[level] = values == 1 ? 0.0L : lastValue - first;
      for (int k = 3; k + 1 < 3 + values; ++k) {
        const long double difference = params_[static_cast<std::size_t>(k + 1)] - params_[static_cast<std::size_t>(k)];
        if (c_.LoopStep[level] > std::fabs(difference)) c_.LoopStep[level] = difference;
      }
    }
    params_[2] = -values;
  } else if (open == '(') {
    reader_.skip();
    if (!readParameters(')', 3, values)) return false;
    if (values != 3) {
      fail(msg::kForRangeCount);
      return false;
    }
    const long double from = params_[3];
    const long double to = params_[4];
    const long double step = params_[5];
    if (step == 0) {  // the iteration count has no value
      fail(ru(msg::kZeroStep) + TrimName(name_));
      return false;
    }
    c_.LoopFrom[level] = from;
    c_.LoopTo[level] = to;
    c_.LoopStep[level] = std::fabs(step);
    const long double count = (to - from) / step + 1;
    if (!storeParameter(2, count < 0 ? 0 : count)) return false;
  } else {
    fail(ru(msg::kForSyntax1) + kNewLine + kCentreLine + ru(msg::kForSyntax2));
    return false;
  }
  if (params_[2] == 0) {
    fail(ru(msg::kZeroIterations) + TrimName(name_));
    return false;
  }
  nParam = 3 + values;
  return true;
}

bool StatementCompiler::nextStatement() {
  if (root_.CurrentLevel > 0) {
    c_.LoopBodyEnd[static_cast<std::size_t>(root_.CurrentLevel)] = {c_.ErrorLine, c_.ErrorColumn, true};
  }
  if (c_.RunActive && root_.CurrentLevel <= startLevel_) {
    finished_ = true;  // the body of the loop being compiled again is complete
    return true;
  }
  if (root_.CurrentLevel == 0) {
    fail(msg::kNoForStart);
    return false;
  }
  const ElementRecord* loop = root_.LoopElements[static_cast<std::size_t>(root_.CurrentLevel)];
  if (root_.CurrentLevel == root_.InnermostLevel && loop != nullptr && loop->params()[2] < 0) {
    fail(msg::kInnerLoopForm);
    return false;
  }
  --root_.CurrentLevel;
  afterNext_ = true;
  return true;
}

}  // namespace velmo
