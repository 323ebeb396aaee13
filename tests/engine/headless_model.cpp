/*
 * Takes a model from its text or a file through compilation and the resolving of inputs and
 * outputs, and runs it when given as text. Each compile creates the model root first and sets the
 * pass before the compiler reads it. The run returns -1 if any earlier stage fails, otherwise the
 * status the model ended with.
 */
#include "tests/engine/headless_model.h"

#include "model/compiler.h"
#include "model/core/cp866.h"

namespace velmo::test {

HeadlessModel::HeadlessModel() : host(budget), context(&budget, &host) {}

bool HeadlessModel::compile(const std::string& utf8Text) {
  CreateModelRoot(context, "TEST.MOD");
  context.ResearchPass = 2;  // the real pass: graph statements are built
  context.RunActive = false;
  // A model file ends its last statement and its last line.
  CompileModelText(context, utf8ToCp866(utf8Text + ";\n"));
  return resolve();
}

bool HeadlessModel::compileFile(const std::string& path) {
  CreateModelRoot(context, path);
  context.ResearchPass = 2;
  context.RunActive = false;
  CompileModel(context);
  return resolve();
}

bool HeadlessModel::resolve() {
  if (status() != kModelCompiled) return false;
  if (!ResolveInputs(context, context.root->elements)) return false;
  // Descriptors are counted from 1, so the loop includes OutputCount itself.
  for (int g = 1; g <= context.OutputCount; ++g) {
    if (!ResolveOutputs(context, *context.OutputDescriptors[std::size_t(g)])) return false;
  }
  return true;
}

int HeadlessModel::run(const std::string& utf8Text, const RunServices& services) {
  if (!compile(utf8Text)) return -1;
  RunModel(context, services);
  return status();
}

std::string HeadlessModel::message() const { return cp866ToUtf8(context.LastMessage); }

}  // namespace velmo::test
