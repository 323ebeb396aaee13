#pragma once
// Text inside the program is code page 866. These helpers fold names for
// comparison and convert at the edges (terminal, SDL text input, the UTF-8
// literals of our own source).

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

// Latin a-z and Cyrillic а-п, р-я to upper case; every other code unchanged
// (ё and the other codes from 240 up are not letters of the model language).
unsigned char foldUpper(unsigned char c);

// Letters of the model language: A-Z, a-z, Cyrillic А-Я а-п (128-175),
// р-я (224-239), '&' and '_'. Name characters add the digits, ' and ".
bool isNameLetter(unsigned char c);
bool isNameCharacter(unsigned char c);

// Names are compared on their first 6 characters after folding; a shorter
// name counts as if padded with spaces to 6, so "AB" equals "AB    ".
bool SameName(std::string_view a, std::string_view b);

// The glyph each code of the page shows: 0x01-0x1F and 0x7F are the classic
// pictures (☺ ☻ ♥ … ⌂) that the font draws; 0x00 is U+0000.
char32_t cp866ToUnicode(unsigned char c);
// The code of a Unicode character in the page, -1 when it has none. ASCII
// 0x00-0x7F maps to itself; the glyph pictures map to their codes 0x01-0x1F
// and 0x7F.
int unicodeToCp866(char32_t u);

// Decodes one UTF-8 sequence at text[pos] (pos < text.size()) and advances
// pos past it. A malformed sequence (bad lead byte, missing continuation,
// overlong form, surrogate or value beyond U+10FFFF) yields -1 and consumes
// only its lead byte.
std::int32_t decodeUtf8(std::string_view text, std::size_t& pos);

// Text conversion. 0x00-0x7F are plain ASCII both ways (CR, LF and tab stay
// themselves); characters without a code, and malformed UTF-8, become '?'.
std::string utf8ToCp866(std::string_view utf8);
std::string cp866ToUtf8(std::string_view cp866);

}  // namespace velmo
