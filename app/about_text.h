#pragma once
// The text of the title dialog, which is also the About box.

#include <string>

#include "model/core/text_pair.h"

namespace velmo {

inline constexpr const char* kAboutTitle = "VELMO";

// Centred lines (code page 866): the program's name, what it is, its version.
std::string aboutText(Language language);

}  // namespace velmo
