#include "tests/support/headless_model.h"

#include "model/compiler.h"
#include "model/core/cp866.h"

namespace velmo::test {

HeadlessModel::HeadlessModel() : host(budget), context(&budget, &host) {}

bool HeadlessModel::compile(const std::string& utf8Text) {
  context.ResearchPass = 2;  // the real pass: graph statements are built
  context.RunActive = false;
  // A model file ends its last statement and its last line.
  return CompileAndResolveText(context, "TEST.MOD", utf8ToCp866(utf8Text + ";\n"));
}

bool HeadlessModel::compileFile(const std::string& path) {
  context.ResearchPass = 2;
  context.RunActive = false;
  return CompileAndResolve(context, path);
}

int HeadlessModel::run(const std::string& utf8Text, const RunServices& services) {
  if (!compile(utf8Text)) return -1;
  RunModel(context, withGraphs(services));
  return status();
}

RunServices HeadlessModel::withGraphs(RunServices services) {
  if (!services.outputs) services.outputs = &host;
  return services;
}

std::string HeadlessModel::message() const { return cp866ToUtf8(context.LastMessage); }

}  // namespace velmo::test
