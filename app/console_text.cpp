/*
 * Cleans a message-box text down to one line for a terminal. The edits run on code page 866, where
 * one byte is one character, and the conversion to UTF-8 comes last.
 */
#include "app/console_text.h"

#include "model/core/cp866.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

std::string consoleText(std::string_view cp866Message) {
  std::string text = stripTildes(cp866Message);
  std::erase(text, kCentreCode);
  for (char& c : text)
    if (c == kNewLineCode) c = ' ';
  return cp866ToUtf8(text);
}

}  // namespace velmo
