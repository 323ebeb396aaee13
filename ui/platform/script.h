#pragma once
// The script of the headless backend: one command a line, read once into a
// list of commands. The format is described in the README ("Headless
// scripts").

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/platform/events.h"

namespace velmo {

struct ScriptCommand {
  enum class Kind : std::uint8_t {
    PortByte,  // a byte for the keyboard hook
    Deliver,   // an event for the event loop
    WaitIdle,  // report no event once, so that the loop goes idle
    WaitTime,  // report no events while the clock advances by `hundredths`
    Snapshot,  // save the presented screen as the PNG file `file`
    Quit,      // deliver a Quit event
  };
  Kind kind = Kind::Deliver;
  std::uint8_t portByte = 0;
  Event event;
  std::uint32_t hundredths = 0;
  std::string file;
  int line = 0;  // the script line it came from, from 1
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  std::string error;   // empty when the whole script was read
  int errorLine = 0;   // from 1
  bool ok() const { return error.empty(); }
};

// Reads a script (UTF-8 text; typed text is converted to code page 866).
// On the first bad line the result holds the line number and a message and
// no commands.
ScriptParse parseScript(std::string_view text);

}  // namespace velmo
