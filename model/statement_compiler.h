#pragma once
// Internal to the compiler: the state of one compile and the statement
// readers, split over several files by statement family.

#include <array>
#include <string>
#include <vector>

#include "model/compiler.h"
#include "model/element_kinds.h"
#include "model/reader.h"
#include "model/research_record.h"

namespace velmo {

inline constexpr int kParameterArea = 256;     // reals
inline constexpr int kInitialValueArea = 2048;  // reals
inline constexpr int kMaxInputs = 32767;

class StatementCompiler {
 public:
  explicit StatementCompiler(ModelContext& context)
      : c_(context), root_(*context.root), reader_(context) {}

  void run(std::string text, long startPos);

 private:
  // compiler.cpp
  bool failed() const { return reader_.failed(); }
  void fail(const char* utf8Message);
  void fail(const std::string& message) { reader_.reportError(message); }
  bool graphStatementsSkipped() const;
  void skipStatement();
  bool statement(const std::string& word);
  bool checkNewElementName();
  void formulaStatement();
  void elementStatement();
  bool readParameters(char closing, int firstSlot, int& count);
  bool evaluateParameter(const std::string& text, int column, long double& value);
  void closeListing();
  bool storeParameter(int slot, long double value);
  bool prepareFormula(int level, bool report, long double& value, std::string& text);
  bool openParenthesis();  // blanks, then '(' or "недопустимый символ"
  bool readElementParameters(const ElementKind& kind, int& count);
  // A formula or EQN element of the statement's name holding text_ after
  // `numberSlots` numbers, its value `value`; null after the failure.
  ElementRecord* textElement(Kind kind, int numberSlots, long double value);
  bool readInputs(const ElementKind& kind, int parameters);
  bool readInitialValues(int nState);
  ElementRecord* buildRecord(int nState, int nParam);

  // compile_transfer.cpp
  bool transferFunction(int& nState, int& nParam);
  bool monomial(int offset, int& degree);

  // compile_table.cpp
  bool finishTable(int& count);

  // compile_loops.cpp
  bool forStatement(int& nParam);
  bool nextStatement();

  // protocol_statements.cpp
  void protocolStatement(const std::string& word);  // MTree, Set, Robot
  void getElement();
  void mtreeStatement();
  void setStatement();
  void robotStatement();
  bool protocolElementAllowed();
  ProtocolRecord* referencedProtocol();
  ArrayCell* referencedCell(ProtocolRecord& protocol);

  // compile_research.cpp
  void researchStatement();
  bool researchGrid(ResearchRecord& record);
  bool researchNames(ResearchRecord& record, bool flags);
  void equationStatement();

  // compile_outputs.cpp
  void outputStatement();
  void outputWindowStatement(const char* keyword, std::array<Real48, kMaxOutputs + 1>& table);
  void graphKeyword(const std::string& word);
  void legendStatement();
  bool graphChecks(const char* keyword);

  ModelContext& c_;
  ModelRoot& root_;
  Reader reader_;

  bool afterNext_ = false;
  ModelRoot::SourcePlace statementPlace_;  // of the statement being compiled
  bool finished_ = false;  // a loop body's closing next was reached
  int startLevel_ = 0;
  ElementRecord* last_ = nullptr;
  std::string annotation_;

  std::string name_;  // element name of the statement
  Kind kind_ = Kind::None;
  std::array<Real48, kParameterArea> params_{};
  std::array<Real48, kInitialValueArea> initial_{};
  int initialCount_ = 0;
  std::vector<InputRef> inputs_;
  std::string text_;  // formula text of the statement
};

// A count read as a real, truncated and kept in a range no record exceeds.
int TruncatedCount(long double value);

}  // namespace velmo
