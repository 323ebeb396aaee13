#pragma once
// Which commands stay enabled while a model or a research runs. Commands
// above 255 cannot be disabled at all, so the sets only speak of 0..255.

#include "app/commands.h"
#include "ui/toolkit/command_set.h"

namespace velmo {

// Enabled while a model runs: quit, menu, window handling, dialog answers,
// tile and cascade, redraw, stop and the calculator.
TCommandSet runCommandSet();
// Enabled while a research runs: the run set plus close, help, save, continue,
// print and the graph property commands 200..220.
TCommandSet researchCommandSet();
// Enabled between runs: every command 1..255.
TCommandSet idleCommandSet();

}  // namespace velmo
