// The statements of a model that use protocols: MTree loads one, Set writes
// one of its cells, the GET element reads one and Robot takes the whole
// description of a manipulator from one.
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "model/core/cp866.h"
#include "model/evaluator.h"
#include "model/model_messages.h"
#include "model/protocol.h"
#include "model/protocol_messages.h"
#include "model/statement_compiler.h"

namespace velmo {

namespace {

namespace pm = msg::protocol;

// The directory part of a file name, up to and including its last
// separator.
std::string directoryOf(const std::string& fileName) {
  // The colon counts as a separator too: "C:\M\A.TXT" gives "C:\M\" and "C:A.TXT" gives "C:". A
  // bare file name gives an empty directory.
  const auto slash = fileName.find_last_of("/\\:");
  return slash == std::string::npos ? std::string() : fileName.substr(0, slash + 1);
}

// Model texts may write paths with backslashes, which are separators on Windows only; slashes work
// there as well.
std::string hostPath(std::string name) {
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  return name;
}

// The error code overload turns a missing or unreachable path into false instead of an exception.
bool isRegularFile(const std::string& name) {
  std::error_code error;
  return std::filesystem::is_regular_file(hostPath(name), error);
}

// Opened as binary so that the bytes arrive without any conversion of line ends.
bool readWholeFile(const std::string& name, std::string& text) {
  std::ifstream in(hostPath(name), std::ios::binary);
  if (!in) return false;
  text.assign(std::istreambuf_iterator<char>(in), {});
  return !in.bad();
}

bool isFileNameCharacter(unsigned char c) {
  return isNameLetter(c) || isDigit(c) || c == ':' || c == '.' || c == '\\';
}

// Both faults share the ending, so the text reads as fault, cell, then the protocol whose formulas
// name the cell.
std::string problemText(const CellProblem& problem, const ProtocolRecord& protocol) {
  const char* what = problem.fault == CellFault::kOutOfBounds ? pm::kOutOfBoundsAt : pm::kCellMissing1;
  return ru(what) + CellText(problem.variable, problem.indices) + ru(pm::kCellMissing2) +
         TrimName(protocol.name);
}

// The bytes of the references in front of a Robot statement's numbers: the
// protocol, the link count and the cells, 4 bytes each, in whole slots.
int robotReferenceSlots(int cellCount) { return (4 * (2 + cellCount) + 5) / 6; }

}  // namespace

// The word is kept in name_ because protocolElementAllowed() puts it into its message. Whatever is
// neither MTree nor Set is compiled as Robot, so callers may pass only these three words.
void StatementCompiler::protocolStatement(const std::string& word) {
  name_ = word;
  if (SameName(word, "MTree")) {
    mtreeStatement();
  } else if (SameName(word, "Set")) {
    setStatement();
  } else {
    robotStatement();
  }
}

void StatementCompiler::mtreeStatement() {
  // A protocol is not loaded again while a run is active; the statement is passed over.
  if (c_.RunActive) {
    skipStatement();
    return;
  }
  if (root_.CurrentLevel > 0 || root_.InnermostLevel > 0) {
    fail(pm::kMTreeNotFirst);
    return;
  }
  const std::string name = reader_.readName();
  if (failed()) return;
  for (const ProtocolRecord* p = root_.protocols; p != nullptr; p = p->next) {
    if (p->name == name) {
      fail(ru(pm::kAlreadyLoaded1) + TrimName(name) + ru(pm::kAlreadyLoaded2) + p->fileName);
      return;
    }
  }
  reader_.skipBlanks();
  if (failed()) return;
  std::string written;
  while (!reader_.atEnd() && !failed() && isFileNameCharacter(reader_.current())) {
    written += static_cast<char>(reader_.current());
    reader_.advance();
  }
  if (failed()) return;
  std::string upper = written;
  for (char& c : upper) c = static_cast<char>(foldUpper(static_cast<unsigned char>(c)));
  const std::string directory = directoryOf(root_.fileName);
  std::string fileName = directory + upper;
  // Files keep the case they were saved with on systems that tell cases
  // apart; the name as written is the second choice.
  std::string openName = fileName;
  // The upper-case name is tried first and the name as written only if no such file exists. The
  // error message below shows the upper-case form.
  if (!isRegularFile(openName)) openName = directory + written;
  std::string text;
  if (written.empty() || !isRegularFile(openName) || !readWholeFile(openName, text)) {
    fail(ru(pm::kFileMissing1) + fileName + ru(pm::kFileMissing2) + TrimName(name) +
         ru(pm::kFileMissing3));
    return;
  }

  auto* protocol = new ProtocolRecord;
  protocol->name = name;
  protocol->fileName = openName;  // the file as it is found, for the editor
  protocol->scope = std::make_unique<CompileScope>();
  // Linked in at the front before it is compiled; the failure branch relies on it still being the
  // first when it takes it out again.
  protocol->next = root_.protocols;
  root_.protocols = protocol;

  // The protocol is read through the same context as the model, so the model's reader is saved
  // here and put back whether or not the parse succeeds.
  const ReaderState saved = c_.reader;
  const std::int16_t line = c_.ErrorLine;
  const std::int16_t column = c_.ErrorColumn;
  const bool parsed = ParseProtocol(c_, *protocol->scope, std::move(text));
  c_.reader = saved;
  if (!parsed) {
    // ErrorLine and ErrorColumn stay where the protocol text failed.
    if (c_.host != nullptr) c_.host->ShowProtocolFile(openName);
    // Taken out of the list before it is deleted, so that no lookup meets a half-compiled
    // protocol; the destructor releases what was built.
    root_.protocols = protocol->next;
    delete protocol;
    // Replaces the parser's own message. The flag is set on the model's scope, which
    // ParseProtocol() has made current again.
    c_.setMessage(ru(pm::kSyntaxErrorInProtocol));
    c_.scope->CompileError = true;
    return;
  }
  // On success the position returns to the model text, so later errors are not reported at a place
  // in the protocol file.
  c_.ErrorLine = line;
  c_.ErrorColumn = column;
  // A formula that names a cell its assigned array does not have could
  // never be evaluated; it is refused here rather than at run time.
  CellProblem problem;
  CheckProtocol(*protocol->scope, &problem);
  if (problem.fault != CellFault::kNone) fail(problemText(problem, *protocol));
}

// Reads the opening parenthesis and the protocol name, and leaves the reader behind the name,
// since what follows differs between the statements. Null means that an error has been reported.
ProtocolRecord* StatementCompiler::referencedProtocol() {
  reader_.skipBlanks();
  if (failed()) return nullptr;
  if (reader_.atEnd() || reader_.current() != '(') {
    fail(msg::kBadCharacter);
    return nullptr;
  }
  reader_.skip();
  const std::string name = reader_.readName();
  if (failed()) return nullptr;
  ProtocolRecord* protocol = FindProtocol(root_, name);
  if (protocol == nullptr) fail(pm::kUndefinedProtocol);
  return protocol;
}

ArrayCell* StatementCompiler::referencedCell(ProtocolRecord& protocol) {
  reader_.advance();  // the separator
  reader_.skipBlanks();
  if (failed()) return nullptr;
  // The text up to the parenthesis is cut out and parsed on its own against the protocol's scope,
  // so constants of the protocol can serve as indices.
  const std::string text = reader_.readUpTo(')');
  if (failed()) return nullptr;
  const ParsedReference reference = ParseReference(c_, *protocol.scope, text);
  if (reference.errorPos != 0) {
    fail(pm::kBadVariableName);
    return nullptr;
  }
  const ProtocolVariable* variable = FindVariable(*protocol.scope, reference.name);
  // Checked before the cell is looked up, so that an index beyond the extents gets its own message
  // and not the one for an undefined variable.
  if (variable != nullptr && !IndicesInBounds(*variable, reference.indices)) {
    fail(ru(pm::kOutOfBoundsAt) + CellText(variable, reference.indices));
    return nullptr;
  }
  ArrayCell* cell = FindCell(*protocol.scope, reference.name, reference.indices);
  if (cell == nullptr) {
    fail(pm::kUndefinedVariable);
    return nullptr;
  }
  if (reader_.atEnd() || reader_.current() != ')') {
    fail(msg::kBadCharacter);
    return nullptr;
  }
  reader_.skip();
  return cell;
}

// Has to run while name_ still holds the statement's word, before the caller replaces it with a
// stored name such as $Set.
bool StatementCompiler::protocolElementAllowed() {
  if (!afterNext_) return true;
  fail(ru(msg::kAfterNext1) + TrimName(name_) + ru(msg::kAfterNext2));
  return false;
}

void StatementCompiler::setStatement() {
  if (!protocolElementAllowed()) return;
  ProtocolRecord* protocol = referencedProtocol();
  if (protocol == nullptr) return;
  ArrayCell* cell = referencedCell(*protocol);
  if (cell == nullptr) return;
  kind_ = Kind::Set;
  name_ = StoredName("$Set");
  params_.fill(Real48());
  // The counts given to readInputs() and readInitialValues() have to agree with those given to
  // buildRecord(): here one parameter and no initial value.
  if (!readInputs(KindOf(Kind::Set), 1) || !readInitialValues(0)) return;
  ElementRecord* element = buildRecord(0, 1);
  if (element == nullptr) return;
  element->protocol = protocol;
  // The element keeps plain pointers to the protocol and into its cell list, so the protocol has
  // to outlive the element.
  element->cells = {cell};
}

void StatementCompiler::getElement() {
  ProtocolRecord* protocol = referencedProtocol();
  if (protocol == nullptr) return;
  ArrayCell* cell = referencedCell(*protocol);
  if (cell == nullptr) return;
  // Unlike Set, this element has one initial value and two parameters, and the same pair of counts
  // goes to buildRecord().
  if (!readInputs(KindOf(Kind::Get), 2) || !readInitialValues(1)) return;
  ElementRecord* element = buildRecord(1, 2);
  if (element == nullptr) return;
  element->protocol = protocol;
  element->cells = {cell};
}

void StatementCompiler::robotStatement() {
  if (!protocolElementAllowed()) return;
  ProtocolRecord* protocol = referencedProtocol();
  if (protocol == nullptr) return;
  kind_ = Kind::Robot;
  name_ = StoredName("$Robot");
  CompileScope& scope = *protocol->scope;
  ResetProtocol(scope);

  CellProblem problem;
  ArrayCell* countCell = FindCell(scope, "n", {});
  const long double count = CellValue(scope, countCell, &problem);
  // A NaN would pass both range tests below, because every comparison with it is false, so it has
  // to be stopped here.
  if (countCell == nullptr || problem.fault != CellFault::kNone || !std::isfinite(count)) {
    fail(pm::kLinkCountMissing);
    return;
  }
  // The count is the result of a formula, so 2.9999 is taken as 3. The range is tested before the
  // conversion to int, which a huge value would overflow.
  const long double rounded = std::nearbyint(count);
  if (rounded < 1 || rounded > kMaxRobotLinks) {
    fail(ru(pm::kLinkCountRange) + std::to_string(kMaxRobotLinks));
    return;
  }
  const int n = static_cast<int>(rounded);

  std::vector<ArrayCell*> cells;
  // Fixes the layout of the element's cells: four vectors of n cells, then A row by row. For n =
  // 2, B is at 0 and 1, q" at 2 and 3, q' at 4 and 5, q at 6 and 7, and A[1,2] at 9.
  for (const char* vector : {"B", "q\"", "q'", "q"}) {
    for (int i = 1; i <= n; ++i) {
      ArrayCell* cell = FindCell(scope, vector, {static_cast<std::int16_t>(i), 0, 0, 0});
      if (cell == nullptr) {
        fail(ru(pm::kRobotCellMissing) + vector + "[" + std::to_string(i) + "]");
        return;
      }
      cells.push_back(cell);
    }
  }
  // Each of the n * n cells has to be given; A[2,1] is not derived from A[1,2].
  for (int i = 1; i <= n; ++i) {
    for (int j = 1; j <= n; ++j) {
      ArrayCell* cell = FindCell(
          scope, "A", {static_cast<std::int16_t>(i), static_cast<std::int16_t>(j), 0, 0});
      if (cell == nullptr) {
        fail(ru(pm::kRobotCellMissing) + "A[" + std::to_string(i) + "," + std::to_string(j) + "]");
        return;
      }
      cells.push_back(cell);
    }
  }

  // For n = 2 there are 12 cells, so 14 references take 56 bytes, which round up to 10 slots of 6
  // bytes.
  const int referenceSlots = robotReferenceSlots(static_cast<int>(cells.size()));
  params_.fill(Real48());
  reader_.skipBlanks();
  if (failed()) return;
  // A closing parenthesis is left in place, as readParameters() needs it to end its list.
  if (!reader_.atEnd() && reader_.current() != ')') reader_.skip();  // the separator
  int numbers = 0;
  if (!readParameters(')', referenceSlots, numbers)) return;
  // Exactly two numbers for each link are required; for n = 2 that makes 4, and 14 parameters
  // together with the 10 reference slots.
  if (numbers != 2 * n) {
    fail(ru(msg::kMustBe) + std::to_string(2 * n) + ru(msg::kParametersSuffix));
    return;
  }
  const int nParam = referenceSlots + numbers;
  if (!readInputs(KindOf(Kind::Robot), nParam) || !readInitialValues(0)) return;
  ElementRecord* element = buildRecord(0, nParam);
  if (element == nullptr) return;
  element->protocol = protocol;
  // The vector is moved only now that the record exists; its size was already used for the slots
  // above.
  element->cells = std::move(cells);
}

int RobotLinkCount(const ElementRecord& robot) {
  // 4n + n^2 cells: n = sqrt(cells + 4) - 2.
  const auto count = static_cast<int>(robot.cells.size());
  // Counts up while the next n still fits, which avoids a floating-point root: 12 cells admit n =
  // 2, as n = 3 would need 21.
  int n = 0;
  while ((n + 1) * (n + 1) + 4 * (n + 1) <= count) ++n;
  // A number of cells that no n produces, such as 13, gives 0, as does an element without cells.
  return n * n + 4 * n == count ? n : 0;
}

// Uses the same rounding as robotStatement(), so the offset lands on the first number behind the
// references: 10 for two links.
int RobotNumbersOffset(const ElementRecord& robot) {
  return robotReferenceSlots(static_cast<int>(robot.cells.size()));
}

}  // namespace velmo
