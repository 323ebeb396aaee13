#pragma once
// PC keyboard scan codes (set 1) of the keys as USB HID reports them, which
// is how SDL numbers its scan codes.

#include <cstdint>

namespace velmo {

// 0 for keys the PC keyboard has no code for.
std::uint8_t pcScanCodeOfUsbKey(int usbUsage);

// True for the keys of the numeric keypad (USB usages 0x54..0x63).
bool isKeypadKey(int usbUsage);

}  // namespace velmo
