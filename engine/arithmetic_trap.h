#pragma once
// Arithmetic faults of a running model. The engine lets the floating-point
// unit flag what went wrong instead of testing operands: the flags are
// cleared before an element runs and looked at after it, which is as cheap
// as a trap and works the same on every thread (the flags are per thread).

#include <string>
#include <string_view>

namespace velmo {

// Run-time error numbers of the faults the engine reports.
enum ArithmeticFault : int {
  kNoFault = 0,
  kDivisionByZero = 200,
  kFloatOverflow = 205,
  kFloatUnderflow = 206,
  kInvalidOperation = 207,
};

class ArithmeticTrap {
 public:
  // Arms the trap: forget every fault flagged so far.
  static void arm();
  // The fault flagged since the trap was armed, kNoFault when none. A
  // division by zero usually drags an overflow or an invalid operation
  // behind it, so it is named first; an overflow likewise before the
  // invalid operation that follows from the infinity it left.
  static int fault();
};

// The text of a fault code (cp866) followed by the suffix, cut to the
// length of a message.
std::string ArithmeticErrorText(int code, std::string_view suffix);

}  // namespace velmo
