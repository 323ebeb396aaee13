#pragma once
// What the two halves of the protocol compiler share: the reader over the
// protocol text, the scope being built, the error rule (stop at the first
// error) and the lists of names. The statements (protocol_parser.cpp) build
// on the expressions (protocol_expressions.h), which build on this.

#include <cstdint>
#include <memory>
#include <string>

#include "model/protocol.h"
#include "model/reader.h"

namespace velmo {

struct TreeDeleter {
  void operator()(ExprNode* node) const { ReleaseTree(node); }
};
using Tree = std::unique_ptr<ExprNode, TreeDeleter>;

class ProtocolSyntax {
 protected:
  ProtocolSyntax(ModelContext& context, CompileScope& scope) : s_(scope), r_(context) {}

  bool failed() const { return s_.CompileError; }
  // Reports the error (UTF-8) at the reader's position.
  void fail(const char* utf8);
  bool at(char c) const { return !r_.atEnd() && r_.current() == static_cast<unsigned char>(c); }
  // True (after the end-of-text error for `word`) at the end of the text.
  bool endAt(const char* word);

  ProtocolName* addName(ProtocolName*& list, const std::string& name, std::int16_t value);
  int boundCount() const;
  void releaseBoundNames();
  void forgetLastBoundName();
  // A new, unassigned variable at the end of the scope's list.
  ProtocolVariable* newVariable(const std::string& name);

  CompileScope& s_;
  Reader r_;
};

}  // namespace velmo
