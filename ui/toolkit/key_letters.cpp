/*
 * Finds the letter by comparing the key code's high byte with the scan codes of A to Z; a nonzero
 * low byte gives 0.
 */
#include "ui/toolkit/key_letters.h"

#include "ui/platform/events.h"

namespace velmo {

unsigned char altLetterOf(std::uint16_t keyCode) {
  if (keyCode & 0xFF) return 0;
  const auto scan = static_cast<std::uint8_t>(keyCode >> 8);
  if (scan == 0) return 0;
  for (char c = 'A'; c <= 'Z'; ++c)
    if (key::letterScanCode(c) == scan) return static_cast<unsigned char>(c);
  return 0;
}

}  // namespace velmo
