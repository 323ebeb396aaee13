#include "model/core/text_encoding.h"

#include <cstdio>

#include "model/core/cp866.h"

namespace velmo {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// Whether the bytes are valid UTF-8; `beyondAscii` tells whether they hold
// a character outside ASCII.
bool isValidUtf8(std::string_view bytes, bool& beyondAscii) {
  beyondAscii = false;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const std::int32_t u = decodeUtf8(bytes, pos);
    if (u < 0) return false;
    if (u >= 0x80) beyondAscii = true;
  }
  return true;
}

}  // namespace

DecodedText decodeText(std::string_view bytes) {
  DecodedText result;
  const bool mark = bytes.starts_with(kByteOrderMark);
  bool beyondAscii = false;
  if (!isValidUtf8(mark ? bytes.substr(kByteOrderMark.size()) : bytes, beyondAscii) ||
      (!mark && !beyondAscii)) {
    // Code page 866 (or plain ASCII) as it stands; three bytes that look
    // like the mark in front of text that is no UTF-8 stay its first
    // characters.
    result.text.assign(bytes);
    return result;
  }
  if (mark) bytes.remove_prefix(kByteOrderMark.size());
  result.encoding = TextEncoding::Utf8;
  result.byteOrderMark = mark;
  result.text.reserve(bytes.size());
  int line = 0;
  int column = 0;
  for (std::size_t pos = 0; pos < bytes.size();) {
    const auto u = static_cast<char32_t>(decodeUtf8(bytes, pos));
    if (u == '\n' && !result.text.empty() && result.text.back() == '\r') {
      result.text += '\n';
      continue;  // the second half of CR LF
    }
    if (u == '\r' || u == '\n') {
      result.text += static_cast<char>(u);
      ++line;
      column = 0;
      continue;
    }
    ++column;
    const int code = unicodeToCp866(u);
    if (code >= 0) {
      result.text += static_cast<char>(code);
      continue;
    }
    if (!result.firstUnmapped) result.firstUnmapped = UnmappedCharacter{result.text.size(), u, line, column};
    ++result.unmappedCount;
    result.text += '?';
  }
  return result;
}

std::string encodeText(std::string_view cp866, TextEncoding encoding, bool byteOrderMark) {
  if (encoding == TextEncoding::Cp866) return std::string(cp866);
  return (byteOrderMark ? std::string(kByteOrderMark) : std::string()) + cp866ToUtf8(cp866);
}

std::string codePointName(char32_t character) {
  char text[16];
  std::snprintf(text, sizeof text, "U+%04X", static_cast<unsigned>(character));
  return text;
}

}  // namespace velmo
