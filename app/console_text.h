#pragma once
// A message of the program (code page 866, with the markup of message
// boxes) as one line for a terminal: UTF-8, without highlight marks and
// centring codes, line breaks as blanks.

#include <string>
#include <string_view>

namespace velmo {

std::string consoleText(std::string_view cp866Message);

}  // namespace velmo
