#include "app/calc_command.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "calc/calculator_evaluation.h"
#include "model/core/cp866.h"

namespace velmo {

int runCalcCommand(int argc, char** argv) {
  const char* expression = nullptr;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--calc") == 0) expression = argv[i + 1];
  }
  if (!expression) {
    std::fprintf(stderr, "usage: velmo --calc \"EXPRESSION\"\n");
    return 2;
  }
  const CalculatorResult result =
      EvaluateCalculatorText(utf8ToCp866(expression), nullptr, Language::English);
  std::printf("%s\n", cp866ToUtf8(result.result).c_str());
  if (result.ok) return 0;
  std::fprintf(stderr, "position: %d\n", result.errorPos);
  return 1;
}

}  // namespace velmo
