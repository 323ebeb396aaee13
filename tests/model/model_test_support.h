#pragma once
// Helpers for the model tests: a context with elements of given values, and
// code page 866 conversion of expected texts.

#include <string>
#include <utility>
#include <vector>

#include "model/core/cp866.h"
#include "model/compiler.h"
#include "model/evaluator.h"
#include "model/model_context.h"

namespace velmo::test {

inline std::string cp(const std::string& utf8) { return utf8ToCp866(utf8); }
inline std::string utf8(const std::string& cp866) { return cp866ToUtf8(cp866); }

// Appends one single-output element per (name, value), names given in UTF-8.
inline void addValueElements(ModelContext& context,
                             const std::vector<std::pair<std::string, double>>& values) {
  ElementRecord* last = LastElement(*context.root);
  for (const auto& [name, value] : values) {
    std::string padded = cp(name);
    padded.resize(6, ' ');
    last = AppendElement(context, last, Kind::U, padded, 1, 0, 0);
    last->state()[0] = static_cast<long double>(value);
  }
}

}  // namespace velmo::test

namespace velmo::test {

// Compiles `source` (UTF-8, converted to code page 866) as the model named
// `fileName`, as the real pass of a run without research.
inline void compileText(ModelContext& context, const std::string& source,
                        const std::string& fileName = "TEST.MOD") {
  CreateModelRoot(context, fileName);
  CompileModelText(context, cp(source));
}

}  // namespace velmo::test
