#pragma once
// A message of the model language as a terminal shows it.

#include <string>

namespace velmo {

// UTF-8, without the highlight and centring marks, a line break as a space.
std::string terminalText(const std::string& message);

}  // namespace velmo
