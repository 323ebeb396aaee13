/*
 * Evaluates the one expression given after --calc, converting it from UTF-8 to code page 866 for
 * the calculator and the result back for the terminal.
 */
#include "app/calc_command.h"

#include <cstdio>
#include <optional>
#include <string>

#include "app/mode_command_line.h"
#include "calc/calculator_evaluation.h"
#include "model/core/cp866.h"

namespace velmo {

int runCalcCommand(int argc, char** argv) {
  // Everything but the expression is left alone.
  static constexpr LongOption kOptions[] = {{"--calc", true}};
  std::optional<std::string_view> expression;
  for (const CommandLineItem& item :
       parseModeCommandLine(commandArguments(argc, argv), "--calc", kOptions)) {
    // When the option is repeated, the last expression wins.
    if (item.kind == CommandLineItem::Kind::Option) expression = item.value;
  }
  if (!expression) {
    std::fprintf(stderr, "usage: velmo --calc \"EXPRESSION\"\n");
    return 2;
  }
  const CalculatorResult result =
      EvaluateCalculatorText(utf8ToCp866(*expression), nullptr, Language::English);
  // Printed on failure too; only the position goes to standard error.
  std::printf("%s\n", cp866ToUtf8(result.result).c_str());
  if (result.ok) return 0;
  std::fprintf(stderr, "position: %d\n", result.errorPos);
  return 1;
}

}  // namespace velmo
