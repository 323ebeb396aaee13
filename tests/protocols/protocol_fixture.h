#pragma once
// Protocols compiled from text for the tests: a context whose current scope
// is a fresh protocol scope, and a directory holding a model and its
// protocol files for the statements that load them.

#include <string>

#include "model/core/cp866.h"
#include "model/model_context.h"
#include "model/protocol.h"
#include "tests/support/test_support.h"

namespace velmo::test {

inline std::string cp(const std::string& utf8) { return utf8ToCp866(utf8); }
inline std::string utf8(const std::string& cp866) { return cp866ToUtf8(cp866); }

// One protocol text compiled into its own scope.
class ParsedProtocol {
 public:
  // Compiles `source` (UTF-8) and, when it compiled, runs the binding pass.
  explicit ParsedProtocol(const std::string& source);
  ~ParsedProtocol();
  ParsedProtocol(const ParsedProtocol&) = delete;
  ParsedProtocol& operator=(const ParsedProtocol&) = delete;

  bool ok() const { return ok_; }
  std::string message() const { return utf8(context_.LastMessage); }
  int line() const { return context_.ErrorLine; }
  int column() const { return context_.ErrorColumn; }
  const CellProblem& checkProblem() const { return checkProblem_; }

  CompileScope& scope() { return scope_; }
  // The cell of name[indices] (FindCell); fails the test when missing.
  ArrayCell* cell(const std::string& name, CellIndices indices = {});
  // CellValue of that cell, with the reason of a failure in `problem`.
  long double value(const std::string& name, CellIndices indices = {},
                    CellProblem* problem = nullptr);

 private:
  ModelContext context_;
  CompileScope scope_;
  bool ok_ = false;
  CellProblem checkProblem_;
};

// A directory with a model file and protocol files; the model is compiled
// from there as the real pass of a run.
class ModelWithProtocols {
 public:
  ModelWithProtocols() = default;
  void writeFile(const std::string& name, const std::string& utf8Text);
  // Writes the model as MODEL.MOD and compiles it; true when it compiled.
  bool compile(const std::string& utf8Model, ModelHost* host = nullptr);
  ModelContext& context() { return *context_; }
  std::string message() const { return utf8(context_->LastMessage); }
  std::string directory() const { return dir_.path().string() + "/"; }
  // The element of that name (6 characters as stored, UTF-8), or null.
  ElementRecord* element(const std::string& name);

 private:
  TempDir dir_;
  std::unique_ptr<ModelContext> context_ = std::make_unique<ModelContext>();
};

}  // namespace velmo::test
