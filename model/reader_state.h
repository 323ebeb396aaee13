#pragma once
// The state of the character reader: one reader per model context, reading
// either the text of the open model (or protocol) file or a short buffer.

#include <cstdint>
#include <string>

namespace velmo {

struct ReaderState {
  unsigned char current = ' ';  // the look-ahead character
  bool fromFile = false;        // true: fileText; false: buffer
  // Set once a character was asked for beyond the last one: current then
  // holds no character of the text. (The text's last character is still
  // delivered as current before the end is reported.)
  bool exhausted = false;
  bool echoPending = false;     // current is not in the listing yet
  std::string fileText;         // whole text of the file being read, code page 866
  // A character of a UTF-8 file that code page 866 lacks: its place in
  // fileText (where it stands as '?'), reported when the reader gets there.
  std::size_t unmappedAt = std::string::npos;
  char32_t unmapped = 0;
  std::size_t filePos = 0;      // next byte of fileText
  std::string buffer;           // the text read in string mode
  std::int32_t linePos = 0;     // characters read in the current line (string mode: next index, from 1)
  std::int32_t charCount = 0;   // characters consumed; a line break counts 2
};

}  // namespace velmo
