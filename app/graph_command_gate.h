#pragma once
// The commands of the Graphic menu act on the current graph window: with no
// graph window current they are disabled, so that the menu shows them grey
// instead of doing nothing, and they come back when a graph window is
// current again (not while a run holds every command outside its set).

#include "ui/toolkit/command_set.h"

namespace velmo {

class TProgram;

class GraphCommandGate {
 public:
  void update(TProgram& program, bool graphWindowCurrent, bool runActive);

 private:
  bool heldBack_ = false;
};

// The Graphic menu's commands that can be disabled.
TCommandSet graphMenuCommands();

}  // namespace velmo
