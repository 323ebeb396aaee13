#include "app/command_sets.h"

#include <initializer_list>

namespace velmo {
namespace {

CommandBits bitsOf(std::initializer_list<Command> commands) {
  CommandBits bits;
  for (Command c : commands) bits.set(c);
  return bits;
}

}  // namespace

CommandBits runCommandSet() {
  return bitsOf({cmQuit, cmMenu, cmZoom, cmResize, cmNext, cmPrev, cmOK, cmCancel, cmTile,
                 cmCascade, cmRedraw, cmStop, cmCalculator});
}

CommandBits researchCommandSet() {
  CommandBits bits = runCommandSet() | bitsOf({cmClose, cmHelp, cmPrevHelp, cmSave, cmRun,
                                               cmPrintScreen});
  for (Command c = cmGraphScaling; c <= 220; ++c) bits.set(c);
  return bits;
}

CommandBits idleCommandSet() {
  CommandBits bits;
  bits.set();
  bits.reset(0);
  return bits;
}

}  // namespace velmo
