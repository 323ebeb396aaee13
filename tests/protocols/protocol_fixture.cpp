/*
 * Turns UTF-8 test text into a compiled protocol scope or a compiled model and hands out what came
 * of it. ParsedProtocol parses in its constructor, so cell() and value() work on a finished scope.
 * With ModelWithProtocols the protocol files have to be written before compile(), because the
 * model's statements load them from the same directory.
 */
#include "tests/protocols/protocol_fixture.h"

#include <fstream>

#include <gtest/gtest.h>

#include "model/compiler.h"

namespace velmo::test {

ParsedProtocol::ParsedProtocol(const std::string& source) {
  CreateModelRoot(context_, "TEST.MOD");
  ok_ = ParseProtocol(context_, scope_, cp(source));
  if (ok_) CheckProtocol(scope_, &checkProblem_);
}

ParsedProtocol::~ParsedProtocol() { ReleaseScope(scope_); }

ArrayCell* ParsedProtocol::cell(const std::string& name, CellIndices indices) {
  ArrayCell* found = FindCell(scope_, cp(name), indices);
  EXPECT_NE(found, nullptr) << name;
  return found;
}

long double ParsedProtocol::value(const std::string& name, CellIndices indices,
                                  CellProblem* problem) {
  return CellValue(scope_, cell(name, indices), problem);
}

void ModelWithProtocols::writeFile(const std::string& name, const std::string& utf8Text) {
  std::ofstream out(dir_ / name, std::ios::binary);
  out << cp(utf8Text);
}

bool ModelWithProtocols::compile(const std::string& utf8Model, ModelHost* host) {
  writeFile("MODEL.MOD", utf8Model);
  // A new context replaces the old one, so pointers taken from an earlier compile dangle.
  context_ = std::make_unique<ModelContext>(nullptr, host);
  CreateModelRoot(*context_, (dir_ / "MODEL.MOD").string());
  CompileModel(*context_);
  return context_->modelStatus() == kModelCompiled;
}

ElementRecord* ModelWithProtocols::element(const std::string& name) {
  // Names are stored padded to six characters: "g" is compared as "g     ".
  const std::string wanted = StoredName(cp(name));
  for (ElementRecord* e = context_->root->elements; e != nullptr; e = e->next) {
    if (e->name == wanted) return e;
  }
  return nullptr;
}

}  // namespace velmo::test
