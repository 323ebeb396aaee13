/*
 * Changes the enabled bits of single commands, ranges and lists, silently ignoring numbers outside
 * the set.
 */
#include "ui/toolkit/command_set.h"

#include <algorithm>

namespace velmo {

namespace {
// The check comes first because std::bitset throws on a position it does not have.
bool inRange(int command) { return command >= 0 && command < TCommandSet::kCount; }
}  // namespace

void TCommandSet::enable(int command) {
  if (inRange(command)) bits_.set(command);
}

void TCommandSet::disable(int command) {
  if (inRange(command)) bits_.reset(command);
}

void TCommandSet::enableRange(int first, int last) {
  // Clamping makes 250..300 touch only 250..255; a range with first above last changes nothing.
  for (int c = std::max(first, 0); c <= std::min(last, kCount - 1); ++c) bits_.set(c);
}

void TCommandSet::disableRange(int first, int last) {
  for (int c = std::max(first, 0); c <= std::min(last, kCount - 1); ++c) bits_.reset(c);
}

void TCommandSet::enable(std::initializer_list<int> commands) {
  for (int c : commands) enable(c);
}

}  // namespace velmo
