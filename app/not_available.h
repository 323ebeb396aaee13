#pragma once
// What the program says when a command's part of the program is not there
// yet, instead of doing nothing.

#include <string>

#include "app/commands.h"
#include "model/core/text_pair.h"

namespace velmo {

// The menu text of the command without its hot-key marks, or "#N" when no
// menu item has it.
std::string commandTitle(Command command, Language language);

// Code page 866, centred lines: "Not available yet:" and the command's title.
std::string notAvailableMessage(Command command, Language language);

}  // namespace velmo
