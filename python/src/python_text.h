#pragma once
// A message of the program (code page 866, with its markup) as Python
// shows it: UTF-8 on one line, without the highlight and centring marks.

#include <algorithm>
#include <string>

#include "model/core/cp866.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

inline std::string plainText(const std::string& cp866Message) {
  std::string text = stripTildes(cp866Message);
  std::erase(text, kCentreCode);
  std::replace(text.begin(), text.end(), kNewLineCode, ' ');
  return cp866ToUtf8(text);
}

}  // namespace velmo
