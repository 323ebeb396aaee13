/*
 * Builds the sets of enabled commands, each starting from none; the research set extends the run
 * set, so a command added to the latter reaches both.
 */
#include "app/command_sets.h"

namespace velmo {

TCommandSet runCommandSet() {
  TCommandSet set = TCommandSet::none();
  set.enable({cmQuit, cmMenu, cmZoom, cmResize, cmNext, cmPrev, cmOK, cmCancel, cmTile, cmCascade,
              cmRedraw, cmStop, cmCalculator});
  return set;
}

TCommandSet researchCommandSet() {
  TCommandSet set = runCommandSet();
  set.enable({cmClose, cmHelp, cmPrevHelp, cmSave, cmRun, cmPrintScreen});
  set.enableRange(cmGraphScaling, 220);
  return set;
}

TCommandSet idleCommandSet() {
  TCommandSet set = TCommandSet::none();
  set.enableRange(1, 255);
  return set;
}

}  // namespace velmo
