#pragma once
// The Latin letter of an Alt+letter key code (by its scan code), or 0.

#include <cstdint>

namespace velmo {

unsigned char altLetterOf(std::uint16_t keyCode);

}  // namespace velmo
