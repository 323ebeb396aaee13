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
  // Arms the trap: forget every fault flagged so far. Clearing the flags
  // costs far more than looking at them, and they are nearly always clear.
  static void arm() {
    if (!faulted()) return;
#if defined(__x86_64__) && defined(__GNUC__)
    __asm__ volatile("fnclex");
    __builtin_ia32_ldmxcsr(__builtin_ia32_stmxcsr() & ~kAllFlagBits);
#else
    clearAll();
#endif
  }
  // True when the x87 unit, where the model's extended-precision arithmetic
  // runs, has flagged a watched fault: enough after kinds that compute in
  // long double alone, and half the cost of faulted().
  static bool extendedFaulted() {
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned short x87;
    __asm__ volatile("fnstsw %0" : "=am"(x87));
    return (x87 & kWatchedBits) != 0;
#else
    return fault() != kNoFault;
#endif
  }
  // The fault flagged since the trap was armed, kNoFault when none. A
  // division by zero usually drags an overflow or an invalid operation
  // behind it, so it is named first; an overflow likewise before the
  // invalid operation that follows from the infinity it left.
  static int fault();
  // True when any watched fault has been flagged: the cheap test made after
  // every element (both the x87 unit, where the model's extended-precision
  // arithmetic runs, and the SSE unit keep flags).
  static bool faulted() {
#if defined(__x86_64__) && defined(__GNUC__)
    unsigned short x87;
    __asm__ volatile("fnstsw %0" : "=am"(x87));
    const unsigned sse = __builtin_ia32_stmxcsr();
    return ((x87 | sse) & kWatchedBits) != 0;
#else
    return fault() != kNoFault;
#endif
  }

 private:
  static void clearAll();
  // FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW in both status registers, and
  // all six exception flags of the SSE control register.
  static constexpr unsigned kWatchedBits = 0x01 | 0x04 | 0x08;
  static constexpr unsigned kAllFlagBits = 0x3f;
};

// The text of a fault code (cp866) followed by the suffix, cut to the
// length of a message.
std::string ArithmeticErrorText(int code, std::string_view suffix);

}  // namespace velmo
