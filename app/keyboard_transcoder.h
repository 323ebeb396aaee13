#pragma once
// The built-in keyboard transcoder: a Latin keyboard types Cyrillic letters
// after a tap of right Shift and Latin ones again after a tap of left Shift.
// Also the mapping that lets Alt with a Cyrillic letter pick the menu item
// whose hot key sits on the same key.

#include <cstdint>
#include <string>

#include "app/app_state.h"
#include "ui/platform/events.h"

namespace velmo {

inline constexpr std::uint8_t kScanLeftShift = port_byte::kLeftShiftMake;    // Cyrillic off
inline constexpr std::uint8_t kScanRightShift = port_byte::kRightShiftMake;  // Cyrillic on
inline constexpr std::uint8_t kBreakBit = port_byte::kBreakBit;
// Some keyboards send this before the code of a released key.
inline constexpr std::uint8_t kBreakPrefix = 0xF0;

// The code-page-866 tables, built once from the texts of our source.
struct TranscoderTables {
  std::string latinRow;     // 64 characters, the keys in typewriter order
  std::string cyrillicRow;  // 64 characters, the Russian letter on each of those keys
  std::string transcoding;  // 94 characters, for the codes 33..126
};
const TranscoderTables& transcoderTables();

// Watches the bytes of the keyboard port for a tap of one Shift key alone.
class ShiftTapToggle {
 public:
  // One byte from the port while the transcoder is Internal. Returns true
  // when the byte completed a tap of the watched key and flipped cyrillicInput.
  bool feed(std::uint8_t byte, bool& cyrillicInput);
  bool armed() const { return armed_; }

 private:
  bool armed_ = false;
  bool afterPrefix_ = false;
};

// Key codes as the keyboard delivers them: scan code in the high byte,
// character code in the low byte.
std::uint16_t TranscodeKey(std::uint16_t key, TranscoderMode mode, bool cyrillicInput);
unsigned char transcodeCharacter(unsigned char c);

// The Latin letter that stands for `c` when hot keys are matched.
unsigned char HotKeyLetter(unsigned char c);

}  // namespace velmo
