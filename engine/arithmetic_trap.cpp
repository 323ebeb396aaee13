/*
 * Finds arithmetic faults by reading the floating-point exception flags after a calculation, and
 * words them as messages. The flags are sticky: fault does not reset them, so clearAll has to run
 * before a calculation whose faults are to be told from earlier ones. They belong to the calling
 * thread, so all of this must happen on one thread.
 */
#include "engine/arithmetic_trap.h"

#include <cfenv>

#include "model/core/cp866.h"

namespace velmo {

namespace {

constexpr int kWatched = FE_DIVBYZERO | FE_OVERFLOW | FE_INVALID;
constexpr std::size_t kMessageLength = 79;
static_assert(FE_INVALID == 0x01 && FE_DIVBYZERO == 0x04 && FE_OVERFLOW == 0x08 &&
                  (FE_ALL_EXCEPT & ~0x3f) == 0,
              "the fast fault test reads the flags where x86 keeps them");

}  // namespace

void ArithmeticTrap::clearAll() { std::feclearexcept(FE_ALL_EXCEPT); }

int ArithmeticTrap::fault() {
  // Underflow is not watched, so kFloatUnderflow has a text below but is not returned from here.
  const int flags = std::fetestexcept(kWatched);
  if (flags == 0) return kNoFault;
  // Several flags may be set at once; division by zero wins over overflow, and overflow over an
  // invalid operation.
  if (flags & FE_DIVBYZERO) return kDivisionByZero;
  if (flags & FE_OVERFLOW) return kFloatOverflow;
  return kInvalidOperation;
}

std::string ArithmeticErrorText(int code, std::string_view suffix) {
  std::string text;
  switch (code) {
    case kDivisionByZero:
      text = utf8ToCp866("~Деление на ноль");
      break;
    case kFloatOverflow:
      text = utf8ToCp866("~Переполнение");
      break;
    case kFloatUnderflow:
      text = utf8ToCp866("~Исчезновение порядка");
      break;
    case kInvalidOperation:
      text = utf8ToCp866("~Ошибка плавающей арифметики");
      break;
    default:
      text = utf8ToCp866("Ошибка ~") + std::to_string(code);
      break;
  }
  text += suffix;
  // The limit covers the suffix too, so a long suffix loses its end first; code page 866 has one
  // byte per character, so no letter is split.
  if (text.size() > kMessageLength) text.resize(kMessageLength);
  return text;
}

}  // namespace velmo
