/*
 * Filters the code page 866 bytes before converting them: "~A~\rB" comes out as "A B".
 */
#include "app/terminal_text.h"

#include "model/core/cp866.h"

namespace velmo {

std::string terminalText(const std::string& message) {
  std::string text;
  for (char c : message) {
    if (c != '~' && c != '\x03') text += c == '\r' ? ' ' : c;
  }
  return cp866ToUtf8(text);
}

}  // namespace velmo
