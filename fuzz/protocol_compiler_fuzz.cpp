// Any protocol text either fails to compile with a message or compiles into
// trees whose every cell can be read, twice, without a fault of the
// program; a reference text is parsed against whatever compiled.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "model/model_context.h"
#include "model/protocol.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  velmo::ModelContext context;
  velmo::CreateModelRoot(context, "FUZZ.MOD");
  velmo::CompileScope scope;
  const bool compiled = velmo::ParseProtocol(context, scope, text);
  if (!compiled && context.LastMessage.empty()) std::abort();
  if (compiled) {
    velmo::CellProblem problem;
    velmo::CheckProtocol(scope, &problem);
    for (int pass = 0; pass < 2; ++pass) {
      velmo::ResetProtocol(scope);
      for (velmo::ProtocolVariable* v = scope.variables; v != nullptr; v = v->next) {
        for (velmo::ArrayCell* cell = v->cells; cell != nullptr; cell = cell->next) {
          velmo::CellValue(scope, cell, &problem);
        }
      }
    }
    const std::size_t line = text.find('\n');
    velmo::ParseReference(context, scope, text.substr(0, line == std::string::npos ? 40 : line));
  }
  velmo::ReleaseScope(scope);
  return 0;
}
