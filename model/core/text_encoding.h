#pragma once
// The two encodings of text files the program reads: code page 866 (its
// own) and UTF-8 (today's editors). A file is UTF-8 when it starts with the
// UTF-8 byte-order mark, or when it is valid UTF-8 and holds a character
// outside ASCII; any other file is code page 866 as it stands. Inside, text
// is always code page 866, one byte per character, so positions counted on
// it count characters.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace velmo {

enum class TextEncoding : std::uint8_t { Cp866, Utf8 };

// A character of a UTF-8 text that code page 866 has no code for.
struct UnmappedCharacter {
  std::size_t offset = 0;  // where it stands (as '?') in the decoded text
  char32_t character = 0;
  int line = 0;    // from 0; CR LF, CR and LF each end a line
  int column = 1;  // from 1, in characters
};

struct DecodedText {
  std::string text;  // code page 866
  TextEncoding encoding = TextEncoding::Cp866;
  bool byteOrderMark = false;  // the UTF-8 file began with EF BB BF
  std::optional<UnmappedCharacter> firstUnmapped;
  std::size_t unmappedCount = 0;
};

DecodedText decodeText(std::string_view bytes);

// Code page 866 text in a file's encoding (with the byte-order mark when
// asked and the encoding is UTF-8).
std::string encodeText(std::string_view cp866, TextEncoding encoding, bool byteOrderMark = false);

// "U+20AC" for the messages that name a character.
std::string codePointName(char32_t character);

}  // namespace velmo
