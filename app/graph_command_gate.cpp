/*
 * Switches a fixed set of commands off and on as graph windows come and go. The gate remembers
 * that it has disabled them, and enables them again only in that case.
 */
#include "app/graph_command_gate.h"

#include "graphs/graph_commands.h"
#include "ui/toolkit/program.h"

namespace velmo {

TCommandSet graphMenuCommands() {
  TCommandSet set = TCommandSet::none();
  set.enable({cmGraphProperties, cmGraphOrder, cmGraphScaling, cmGraphAxes, cmGraphAxesScale, cmGraphLegend,
              cmGraphWriteText});
  return set;
}

void GraphCommandGate::update(TProgram& program, bool graphWindowCurrent, bool runActive) {
  if (!graphWindowCurrent) {
    program.disableCommands(graphMenuCommands());
    heldBack_ = true;
  } else if (heldBack_ && !runActive) {
    // During a run this is put off: heldBack_ stays true, and a later update() after the run does
    // the enabling.
    program.enableCommands(graphMenuCommands());
    heldBack_ = false;
  }
}

}  // namespace velmo
