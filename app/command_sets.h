#pragma once
// Which commands stay enabled while a model or a research runs. Commands
// above 255 cannot be disabled at all, so the sets only cover 0..255.

#include <bitset>

#include "app/commands.h"

namespace velmo {

inline constexpr int kDisableableCommands = 256;
using CommandBits = std::bitset<kDisableableCommands>;

// True for the commands the toolkit can disable (0..255).
constexpr bool canBeDisabled(Command command) {
  return command >= 0 && command < kDisableableCommands;
}

// Enabled while a model runs: quit, menu, window handling, dialog answers,
// tile and cascade, redraw, stop and the calculator.
CommandBits runCommandSet();
// Enabled while a research runs: the run set plus close, help, save, continue,
// print and the graph property commands 200..220.
CommandBits researchCommandSet();
// Enabled between runs: every command 1..255.
CommandBits idleCommandSet();

}  // namespace velmo
