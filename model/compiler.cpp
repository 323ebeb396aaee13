/*
 * Turns model text into a chain of element records and then links the names in it to values. A
 * pass reads one statement after another, picks a handler by its first word and appends records
 * behind last_; the first failure ends it. The same pass serves the whole text and, during a run,
 * a single loop body restarted from the position stored in its FOR record. The handlers share the
 * reader, the parameter area and the loop level in the root. References are resolved after a
 * successful pass, because a name may be used before its element appears.
 */
#include "model/compiler.h"

#include <cmath>
#include <fstream>
#include <iterator>
#include <utility>

#include "model/core/cp866.h"
#include "model/core/format_real.h"
#include "model/evaluator.h"
#include "model/listing_file.h"
#include "model/model_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {

constexpr char kLineBreak[] = "\r\n";

// Binary mode leaves line ends untouched, so the character positions stored for loop bodies do not
// depend on the platform's text conversion.
bool readWholeFile(const std::string& name, std::string& text) {
  std::ifstream in(name, std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool isKeyword(const std::string& word, const char* keyword) { return SameName(word, keyword); }

}  // namespace

// Turns a number read from the text into a count between 0 and 1000000: 2.9 gives 2 and 5e9 gives
// 1000000. The negated comparison also sends NaN to 0, and the cap comes before the cast because
// an out-of-range conversion to int is undefined.
int TruncatedCount(long double value) {
  if (!(value > 0)) return 0;
  if (value > 1000000) return 1000000;
  return static_cast<int>(value);
}

void CompileModel(ModelContext& context, long startPos) {
  if (!context.root) return;
  std::string text;
  if (!readWholeFile(context.root->fileName, text)) {
    // The pass that normally resets status, message and scope is not reached here, so this branch
    // does it before reporting through a temporary reader.
    context.root->ModelStatus = kModelFailed;
    context.LastMessage.clear();
    context.modelScope = CompileScope{};
    context.scope = &context.modelScope;
    Reader reader(context);
    reader.startString("");
    reader.reportError(ru(msg::kFile1) + context.root->fileName + ru(msg::kFileNotFound2));
    return;
  }
  CompileModelText(context, std::move(text), startPos);
}

void CompileModelText(ModelContext& context, std::string text, long startPos) {
  if (!context.root) return;
  // Kept so that CompileLoopBody can compile a body again without reading the file.
  context.sourceText = text;
  StatementCompiler compiler(context);
  compiler.run(std::move(text), startPos);
}

// Compiles the body of a loop anew for its next value. The FOR record supplies what is needed:
// parameter 0 is the position just after the statement and parameter 1 the level, both stored as
// reals and therefore rounded. Returns whether the pass succeeded.
bool CompileLoopBody(ModelContext& context, ElementRecord* loop) {
  if (!context.root || loop == nullptr || loop->kind != Kind::For) return false;
  // Must come before the pass: the old records carry the same names, and checkNewElementName would
  // refuse the new ones.
  ReleaseElementsAfter(context, loop);
  context.root->CurrentLevel = static_cast<std::int16_t>(std::nearbyint(loop->params()[1]));
  const long start = static_cast<long>(std::nearbyint(loop->params()[0]));
  if (context.sourceText.empty()) {
    CompileModel(context, start);
  } else {
    StatementCompiler compiler(context);
    compiler.run(context.sourceText, start);
  }
  return context.root->ModelStatus != kModelFailed;
}

// Counterpart of CompileLoopBody that leaves the body's elements in place. It sets level, source
// position, message, scope and status as a successful pass over the body would leave them. This
// works only once nextStatement has recorded where the body ends; forStatement clears that mark
// whenever it opens the level.
bool KeepLoopBody(ModelContext& context, ElementRecord* loop) {
  if (!context.root || loop == nullptr || loop->kind != Kind::For) return false;
  const long level = std::lround(loop->params()[1]);
  if (level < 1 || level > kMaxLoopLevels) return false;
  const ModelContext::SourcePlace end = context.LoopBodyEnd[static_cast<std::size_t>(level)];
  if (!end.known) return false;
  context.root->CurrentLevel = static_cast<std::int16_t>(std::nearbyint(loop->params()[1]));
  context.ErrorLine = end.line;
  context.ErrorColumn = end.column;
  context.LastMessage.clear();
  context.ListingCount = 0;
  context.modelScope = CompileScope{};
  context.scope = &context.modelScope;
  context.root->ModelStatus = kModelCompiled;
  return true;
}

// One compile pass, from the start of the text or from startPos. The status begins as failed and
// changes to compiled at just two places: the end of the text, and the next that completes a body
// being compiled again.
void StatementCompiler::run(std::string text, long startPos) {
  root_.ModelStatus = kModelFailed;
  afterNext_ = false;
  c_.LastMessage.clear();
  c_.ListingCount = 0;
  // A pass over a loop body during the run writes no listing: it would
  // replace the listing of the whole text with a fragment of it.
  if (root_.listing && !c_.RunActive) {
    const auto path = GeneratedFileName(root_.fileName, "PRN", c_.TempDir);
    if (root_.listingFile.open(path, c_.ListingEncoding)) {
      root_.listingFile.write(ru(msg::kListingHeader));
      root_.listingFile.write(kLineBreak);
      root_.listingFile.write(kLineBreak);
    } else {
      root_.listingFailed = true;
    }
  }
  annotation_.clear();
  // New records are appended behind the last one present, which in a pass over a loop body is what
  // remained after the release.
  last_ = LastElement(root_);
  reader_.startFile(std::move(text));
  c_.modelScope = CompileScope{};
  c_.scope = &c_.modelScope;
  if (startPos != 0) reader_.restartAt(startPos);
  // nextStatement compares with this level to tell the end of the body being compiled from the end
  // of a loop nested in it.
  startLevel_ = root_.CurrentLevel;
  // Graphs are numbered afresh by the pass that handles their statements. A pass during the run
  // skips those statements, so it must keep the count.
  if (!c_.RunActive && c_.ResearchPass != 0) c_.OutputCount = 0;

  while (!failed()) {
    reader_.skipBlanks();
    if (failed()) break;
    if (reader_.atEnd()) {
      root_.ModelStatus = kModelCompiled;
      break;
    }
    // Taken before the word is read, so a reference error found later can point to the start of
    // the statement.
    statementPlace_ = {c_.ErrorLine, c_.ErrorColumn};
    const std::string word = reader_.readName();
    if (failed()) break;
    initialCount_ = 0;
    if (!statement(word) || failed()) break;
    if (finished_) {
      root_.ModelStatus = kModelCompiled;
      break;
    }
    reader_.skipBlanks();
    while (!failed() && !reader_.atEnd() && reader_.current() == ';') reader_.skip();
  }
  if (failed()) root_.ModelStatus = kModelFailed;

  closeListing();
  reader_.startString("");
}

void StatementCompiler::fail(const char* utf8Message) { reader_.reportError(ru(utf8Message)); }

// Graph statements take effect only before the run and in a research pass other than 0. RESEARCH
// is the opposite and is handled in pass 0, so its view can already exist when OUTPUT counts its
// curves.
bool StatementCompiler::graphStatementsSkipped() const {
  return c_.RunActive || c_.ResearchPass == 0;
}

void StatementCompiler::skipStatement() { reader_.readUpTo(';'); }

// Dispatch on the first word, in the order the keywords are tested.
bool StatementCompiler::statement(const std::string& word) {
  if (isKeyword(word, "MTree") || isKeyword(word, "Set") || isKeyword(word, "Robot")) {
    protocolStatement(word);
    return !failed();
  }
  if (isKeyword(word, "StartOut")) {
    outputWindowStatement("StartOut", c_.StartOut);
  } else if (isKeyword(word, "StopOut")) {
    outputWindowStatement("StopOut", c_.StopOut);
  } else if (isKeyword(word, "StepOut")) {
    outputWindowStatement("StepOut", c_.StepOut);
  } else if (isKeyword(word, "ORDER") || isKeyword(word, "SCALE") || isKeyword(word, "LEGEND") ||
             isKeyword(word, "AXES") || isKeyword(word, "AXESSCALE") || isKeyword(word, "TITLE")) {
    graphKeyword(word);
  } else {
    // From here the word may be the name of an element or signal, and the handlers below take it
    // from name_. The order of the tests matters: ':' comes first, so a legend is recognised
    // whatever the signal is called, and next is tested before '='.
    name_ = word;
    reader_.skipBlanks();
    const unsigned char next = reader_.atEnd() ? 0 : reader_.current();
    if (next == ':') {
      legendStatement();
    } else if (isKeyword(word, "OUTPUT")) {
      outputStatement();
    } else if (isKeyword(word, "RESEARCH")) {
      researchStatement();
    } else if (isKeyword(word, "next")) {
      nextStatement();
    } else if (next == '=') {
      formulaStatement();
    } else {
      elementStatement();
    }
  }
  return !failed();
}

// A name must be new in the whole model. After the first next that closes a loop no element may
// follow, so loops can be nested but not placed side by side.
bool StatementCompiler::checkNewElementName() {
  if (afterNext_) {
    fail(ru(msg::kAfterNext1) + TrimName(name_) + ru(msg::kAfterNext2));
    return false;
  }
  if (NameExists(c_, name_)) {
    fail(ru(msg::kNameExists1) + TrimName(name_) + ru(msg::kNameExists2));
    return false;
  }
  return true;
}

// The gate to the parameter area: it refuses a slot past the end, a number too large for Real48
// and NaN. There is no check for negative slots, so callers must pass 0 or more.
bool StatementCompiler::storeParameter(int slot, long double value) {
  if (slot >= kParameterArea) {
    fail(msg::kTooManyParameters);
    return false;
  }
  bool overflow = false;
  const double stored = Real48::round(value, &overflow);
  if (overflow || std::isnan(value)) {
    fail(msg::kNumberTooLarge);
    return false;
  }
  params_[static_cast<std::size_t>(slot)] = stored;
  return true;
}

// A parameter is evaluated once, at the level of its statement; an error
// puts the column on the failing character (no listing line is written).
bool StatementCompiler::evaluateParameter(const std::string& text, int column, long double& value) {
  if (text.size() > kMaxExpressionLength) {
    fail(msg::kTextTooLong);
    return false;
  }
  const Evaluation result = Evaluate(c_, text, nullptr, root_.CurrentLevel, false);
  if (!result.ok()) {
    if (c_.LastMessage.empty()) c_.setMessage(ru(msg::kExpressionError));
    // errorPos counts from 1: a parameter starting at column 10 with an error at position 3 gives
    // column 12.
    c_.ErrorColumn = static_cast<std::int16_t>(column + result.errorPos - 1);
    c_.scope->CompileError = true;
    return false;
  }
  value = result.value;
  return true;
}

// Called at each FOR and again at the end of a pass; the check for an open file makes repeated
// calls harmless. Pending echo goes out first so that it lands before the closing lines. A failed
// close is noted in the root and does not fail the compilation.
void StatementCompiler::closeListing() {
  if (!root_.listingFile.isOpen()) return;
  reader_.flushEcho();
  root_.listingFile.write(kLineBreak);
  root_.listingFile.write(ru(msg::kListingEnd));
  root_.listingFile.write(kLineBreak);
  if (!root_.listingFile.close()) root_.listingFailed = true;
}

// Reads "expr, expr, ... closing" into the parameter area from firstSlot.
bool StatementCompiler::readParameters(char closing, int firstSlot, int& count) {
  count = 0;
  reader_.skipBlanks();
  if (failed()) return false;
  // An empty list is accepted here with a count of 0; whether the statement may do without
  // parameters is decided by the caller.
  if (!reader_.atEnd() && reader_.current() == static_cast<unsigned char>(closing)) {
    reader_.advance();
    return !failed();
  }
  do {
    const int column = reader_.linePos();
    std::string text;
    int depth = 0;
    while (!failed() && !reader_.atEnd()) {
      const unsigned char c = reader_.current();
      if (c == ',' || c == ';') break;
      if (closing == ')') {
        if (c == '(') ++depth;
        // In "(sin(x), 2)" the first ')' finds depth 1 and stays in the text, the last finds 0 and
        // ends the list. The test uses the depth before it is lowered.
        if (c == ')' && depth-- == 0) break;
      } else if (c == static_cast<unsigned char>(closing)) {
        break;
      }
      text += static_cast<char>(c);
      reader_.skip();
    }
    if (failed()) return false;
    long double value = 0;
    if (!evaluateParameter(text, column, value)) return false;
    if (!storeParameter(firstSlot + count, value)) return false;
    ++count;
  } while (reader_.expect(closing) && !failed());
  return !failed();
}

// Reads a formula up to ';', strips blanks and braces into text and evaluates it. With report set
// a failed evaluation is an error. Without it the call still succeeds with value 0, which formulas
// inside loops need, as they may name elements that come later. Unbalanced braces and overlong
// text fail either way.
bool StatementCompiler::prepareFormula(int level, bool report, long double& value,
                                       std::string& text) {
  reader_.skipBlanks();
  const int column = reader_.linePos();  // after the blanks, so columns land on the text
  const std::string raw = reader_.readUpTo(';');
  if (failed()) return false;
  // Blanks and braces go; removed[k] counts what went before character k.
  text.clear();
  std::vector<int> removedBefore;
  int removed = 0;
  int groups = 0;
  bool braceError = false;
  for (const char ch : raw) {
    const auto c = static_cast<unsigned char>(ch);
    if (isBlank(c) || c == '{' || c == '}') {
      if (c == '{') ++groups;
      // Catches a '}' ahead of its '{': "}{" ends with a balance of 0 and would otherwise pass.
      if (c == '}' && --groups < 0) braceError = true;
      ++removed;
      continue;
    }
    text += ch;
    removedBefore.push_back(removed);
  }
  if (groups != 0) braceError = true;
  if (text.size() > kMaxExpressionLength) {
    fail(msg::kTextTooLong);
    return false;
  }
  Evaluation result;
  if (!braceError) {
    result = Evaluate(c_, text, nullptr, level, true);
    value = result.value;
    // The annotation only goes into the listing.
    const bool annotate = result.marker > 0 && root_.listingFile.isOpen();
    annotation_ = annotate ? FormatReal(value, 1, 0, 0) : std::string();
  }
  if (braceError || (!result.ok() && report)) {
    if (c_.LastMessage.empty()) c_.setMessage(ru(msg::kExpressionError));
    const int position = braceError ? 1 : result.errorPos;
    const int before = position - 1 < static_cast<int>(removedBefore.size())
                           ? removedBefore[static_cast<std::size_t>(position - 1)]
                           : removed;
    annotation_ = "Error";
    // The position refers to the stripped text, so the characters removed before it are added
    // back. In "a {b}+" the '+' is character 3 of "ab+" with 3 removed before it, which gives
    // column + 5, its place in the source.
    reader_.reportErrorAt(c_.LastMessage, column + position - 1 + before);
    return false;
  }
  if (!result.ok()) {
    // Later elements are not known yet inside loops; the text is evaluated
    // again at run time, so the failure leaves nothing behind.
    c_.LastMessage.clear();
    // The caller stores this as the element's starting value.
    value = 0;
  }
  return true;
}

// Appends the record of a formula or equation, with text_ as its text and the value as its single
// state. The number is checked before anything is appended. Null means the failure has been
// reported.
ElementRecord* StatementCompiler::textElement(Kind kind, int numberSlots, long double value) {
  bool overflow = false;
  const double stored = Real48::round(value, &overflow);
  if (overflow || std::isnan(value)) {
    fail(msg::kNumberTooLarge);
    return nullptr;
  }
  // Space is counted at six characters a slot, plus the numbers: 13 characters need 3 slots, and
  // an equation with its four numbers 7.
  const int slots = static_cast<int>(text_.size() / 6 + 1) + numberSlots;
  ElementRecord* element = AppendElement(c_, last_, kind, name_, 1, slots, 0);
  if (element == nullptr) {
    fail(c_.LastMessage);
    return nullptr;
  }
  last_ = element;
  element->state()[0] = stored;
  element->text = text_;
  return element;
}

// At level 0 the formula must be computable now, so an error is reported. Inside a loop it is only
// tried, and the result becomes the starting value. The annotation is written once the record
// exists.
void StatementCompiler::formulaStatement() {
  if (!checkNewElementName()) return;
  reader_.skip();  // '='
  long double value = 0;
  if (!prepareFormula(root_.CurrentLevel + 1, root_.CurrentLevel == 0, value, text_)) return;
  if (!textElement(Kind::Formula, 0, value)) return;
  if (root_.listingFile.isOpen() && !annotation_.empty()) {
    root_.listingFile.write(" {=");
    root_.listingFile.write(annotation_);
    root_.listingFile.write("} ");
    if (c_.ResultMarker == 2) ++c_.ListingCount;
  }
}

// Parses kind, parameters, inputs and initial values into members, and only then lets buildRecord
// append the element, so a syntax error on this path leaves no partial record. Get and Eqn branch
// off and complete their statement themselves.
void StatementCompiler::elementStatement() {
  if (!checkNewElementName()) return;
  const std::string word = reader_.readName();
  if (failed()) return;
  kind_ = FindKind(word);
  if (kind_ == Kind::None) {
    fail(ru(msg::kBadKind) + TrimName(word));
    return;
  }
  const ElementKind& kind = KindOf(kind_);
  // The area is shared by successive statements; without this, numbers of an earlier element could
  // remain in unused slots.
  params_.fill(Real48());
  int nState = kind.nState;
  int nParam = 0;
  switch (kind_) {
    case Kind::L:
      if (!transferFunction(nState, nParam)) return;
      break;
    case Kind::For:
      if (!forStatement(nParam)) return;
      break;
    case Kind::Get:
      getElement();
      return;
    case Kind::Set:
      fail(msg::kBadSet);
      return;
    case Kind::Robot:
      fail(msg::kBadRobot);
      return;
    case Kind::Eqn:
      equationStatement();
      return;
    default: {
      int count = 0;
      if (!readElementParameters(kind, count)) return;
      // In spline mode this raises count to include the computed coefficients, so they are copied
      // into the record with the rest.
      if (kind_ == Kind::Table && !finishTable(count)) return;
      nParam = count;
    }
  }
  // A FOR passes 0 because its parameter slots hold the position, level and iteration count
  // besides the written values.
  if (!readInputs(kind, kind_ == Kind::For ? 0 : nParam)) return;
  if (!readInitialValues(nState)) return;
  buildRecord(nState, nParam);
}

bool StatementCompiler::openParenthesis() {
  reader_.skipBlanks();
  if (failed()) return false;
  if (reader_.atEnd() || reader_.current() != '(') {
    fail(msg::kBadCharacter);
    return false;
  }
  reader_.skip();
  return !failed();
}

bool StatementCompiler::readElementParameters(const ElementKind& kind, int& count) {
  if (!openParenthesis()) return false;
  count = 0;
  if (!readParameters(')', 0, count)) return false;
  const std::string problem = CheckParameterCount(kind, count);
  if (!problem.empty()) {
    fail(problem);
    return false;
  }
  return true;
}

bool StatementCompiler::readInputs(const ElementKind& kind, int parameters) {
  inputs_.clear();
  reader_.skipBlanks();
  if (failed()) return false;
  // Kinds that take no inputs, or any number of them, may end without a list; for the others the
  // '(' is required.
  const bool optional = kind.nInput == 0 || kind.nInput == rule::Any;
  if (optional && !reader_.atEnd() && reader_.current() == ';') return true;
  if (optional && reader_.atEnd()) return true;
  if (reader_.atEnd() || reader_.current() != '(') {
    fail(msg::kBadCharacter);
    return false;
  }
  reader_.skip();
  while (!failed() && (reader_.atEnd() || reader_.current() != ')')) {
    const bool negated = reader_.current() == '-';
    const unsigned char c = reader_.current();
    // One character that cannot belong to a name, such as a comma or a minus sign, is passed over.
    // The sign was noted beforehand.
    if (!isNameLetter(c) && !isDigit(c)) reader_.skip();
    InputRef ref;
    ref.name = reader_.readName();
    if (failed()) return false;
    reader_.skipBlanks();
    int n = 0;
    if (!reader_.atEnd() && reader_.current() == ':') {
      reader_.skip();
      n = TruncatedCount(reader_.readNumber());
      if (failed()) return false;
    }
    // The sign of the component carries the negation: "-x:2" is stored as -3. Numbering from 1
    // makes this possible, since component 0 could not show a sign.
    ref.component = negated ? -(n + 1) : n + 1;
    if (static_cast<int>(inputs_.size()) >= kMaxInputs) {
      fail(msg::kTooManyInputs);
      return false;
    }
    inputs_.push_back(ref);
    reader_.skipBlanks();
  }
  if (failed()) return false;
  reader_.skip();  // ')'
  const std::string problem = CheckInputCount(kind, static_cast<int>(inputs_.size()), parameters);
  if (!problem.empty()) {
    fail(problem);
    return false;
  }
  return !failed();
}

// The list is optional and holds plain numbers, with a minus sign handled here, not expressions.
// It may be shorter than nState but not longer.
bool StatementCompiler::readInitialValues(int nState) {
  initialCount_ = 0;
  if (failed() || reader_.atEnd() || reader_.current() != '(') return !failed();
  reader_.skip();
  if (failed()) return false;
  if (!reader_.atEnd() && reader_.current() == ')') {
    reader_.skip();  // an empty list
  } else {
    do {
      const bool negative = !reader_.atEnd() && reader_.current() == '-';
      if (negative) reader_.skip();
      const long double value = reader_.readNumber();
      if (failed()) return false;
      if (initialCount_ >= nState || initialCount_ >= kInitialValueArea) {
        fail(msg::kTooManyInitialValues);
        return false;
      }
      initial_[static_cast<std::size_t>(initialCount_++)] = negative ? -value : value;
    } while (reader_.expect(')') && !failed());
    if (failed()) return false;
  }
  // Consumes the statement's ';'; any other character belongs to the next
  // statement and stays.
  if (!reader_.atEnd() && reader_.current() == ';') reader_.skip();
  return !failed();
}

// Copies the parsed members into a new record and moves last_ to it. Null means the append failed
// and has been reported.
ElementRecord* StatementCompiler::buildRecord(int nState, int nParam) {
  ElementRecord* element =
      AppendElement(c_, last_, kind_, name_, nState, nParam, static_cast<int>(inputs_.size()));
  if (element == nullptr) {
    fail(c_.LastMessage);
    return nullptr;
  }
  last_ = element;
  root_.elementPlaces[TrimName(element->name)] = statementPlace_;
  for (int i = 0; i < initialCount_ && i < nState; ++i) {
    element->state()[i] = initial_[static_cast<std::size_t>(i)];
  }
  // Extreme starting values let the first real input win the comparison. They are set after the
  // written initial values and so replace them.
  if (kind_ == Kind::MaxIn) element->state()[0] = -1.0E37L;
  if (kind_ == Kind::MinIn) element->state()[0] = 1.0E37L;
  for (int j = 0; j < nParam; ++j) element->params()[j] = params_[static_cast<std::size_t>(j)];
  if (kind_ == Kind::For) {
    // The position where the loop body begins. It is right only because readInitialValues has
    // already consumed the ';' of the FOR, and CompileLoopBody restarts from it.
    element->params()[0] = static_cast<long double>(reader_.charCount() + 1);
    element->state()[0] = params_[3];
    element->state()[1] = 1.0L;
    // Only the compilation before the run may set this. A body compiled again during the run must
    // see the depth of the whole nest, which nextStatement uses to recognise the innermost loop.
    if (!c_.RunActive) root_.InnermostLevel = root_.CurrentLevel;
    root_.LoopElements[static_cast<std::size_t>(root_.CurrentLevel)] = element;
  }
  for (std::size_t i = 0; i < inputs_.size(); ++i) element->inputs[i] = inputs_[i];
  annotation_.clear();
  return element;
}

// ---- references -------------------------------------------------------

bool ResolveModel(ModelContext& context) {
  // Links the inputs of all elements first, then the signals of each graph, stopping at the first
  // name not found. Each number up to OutputCount has a descriptor, because outputStatement raises
  // the count after storing one.
  if (!context.root || !ResolveInputs(context, context.root->elements)) return false;
  for (int g = 1; g <= context.OutputCount; ++g) {
    if (!ResolveOutputs(context, *context.OutputDescriptors[static_cast<std::size_t>(g)])) return false;
    // Done here and not in outputStatement, since a StartOut statement may have changed the start
    // in between.
    context.NextOut[static_cast<std::size_t>(g)] = context.StartOut[static_cast<std::size_t>(g)];
  }
  return true;
}

bool CompileAndResolve(ModelContext& context, const std::string& fileName) {
  CreateModelRoot(context, fileName);
  CompileModel(context);
  return context.modelStatus() == kModelCompiled && ResolveModel(context);
}

bool CompileAndResolveText(ModelContext& context, const std::string& fileName, std::string text) {
  CreateModelRoot(context, fileName);
  CompileModelText(context, std::move(text));
  return context.modelStatus() == kModelCompiled && ResolveModel(context);
}

bool NameExists(ModelContext& context, std::string_view name) {
  return FindSignal(context, name, 0, kNoLevelLimit, false) != nullptr;
}

// Finds the value behind each input, starting at the given element. Unless LevelOverride lifts the
// limit, a signal may lie at most one level deeper than the count of loops opened so far.
bool ResolveInputs(ModelContext& context, ElementRecord* first) {
  if (!context.root) return false;
  const int level = context.root->CurrentLevel;
  // Starting one below the level fits a chain that begins with the loop's own FOR: at level 2 the
  // count starts at 1, that record raises it to 2, and the limit is 3.
  int count = level > 0 ? level - 1 : 0;
  for (ElementRecord* element = first; element != nullptr; element = element->next) {
    if (element->kind == Kind::For) ++count;
    for (InputRef& input : element->inputs) {
      const int limit = context.LevelOverride ? kNoLevelLimit : count + 1;
      input.value = FindSignal(context, input.name, input.signalNumber(), limit, true);
      if (input.value == nullptr) {
        // An earlier failure keeps its message and position.
        if (context.root->ModelStatus != kModelFailed) {
          context.setMessage(ru(msg::kReferenceInElement1) + TrimName(element->name) +
                             ru(msg::kReferenceInElement2) + TrimName(input.name));
          const auto place = context.root->elementPlaces.find(TrimName(element->name));
          if (place != context.root->elementPlaces.end()) {
            context.ErrorLine = place->second.line;
            context.ErrorColumn = place->second.column;
          }
          context.root->ModelStatus = kModelFailed;
        }
        return false;
      }
    }
  }
  return true;
}

// Finds the values that a graph's curves show. No level limit applies, so a graph may show signals
// from any loop. A missing name leaves a null in values and fails the model.
bool ResolveOutputs(ModelContext& context, OutputDescriptor& output) {
  if (!context.root) return false;
  for (int j = output.firstIndex; j < output.firstIndex + output.nSignals && j < kMaxCurves; ++j) {
    InputRef& signal = output.signals[static_cast<std::size_t>(j)];
    // Takes off the 1 that outputStatement added to the written component.
    Real48* value = FindSignal(context, signal.name, signal.component - 1, kNoLevelLimit, false);
    output.values[static_cast<std::size_t>(j)] = value;
    if (value == nullptr) {
      if (context.root->ModelStatus != kModelFailed) {
        context.setMessage(ru(msg::kReferenceInOutput) + TrimName(signal.name));
        context.root->ModelStatus = kModelFailed;
      }
      return false;
    }
  }
  return true;
}

}  // namespace velmo
