/*
 * Converts single characters and whole strings between code page 866 and Unicode, and folds,
 * classifies and compares names on the page's own byte values. Upper-half codes are read from a
 * table by index, and the way back uses arithmetic for the Cyrillic runs and a search of the same
 * table for the rest. Whole strings pass codes below 0x80 through as ASCII, while the
 * single-character functions also know the control pictures. Nothing is kept between calls.
 */
#include "model/core/cp866.h"

#include <array>
#include <cstdint>

namespace velmo {
namespace {

// Glyphs of codes 0x00-0x1F as the font shows them.
constexpr std::array<char32_t, 32> kControlGlyphs = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
};

constexpr char32_t kHouse = 0x2302;  // code 0x7F

// Codes 0x80-0xFF.
constexpr std::array<char32_t, 128> kUpperHalf = {
    // 0x80-0x9F: А-Я
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    // 0xA0-0xAF: а-п
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    // 0xB0-0xDF: shades and box drawing
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    // 0xE0-0xEF: р-я
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    // 0xF0-0xFF
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// The lower-case letters are split in the page but not in Unicode, hence two ranges: U+043F gives
// 0xAF, while its neighbour U+0440 gives 0xE0. The ranges must agree with kUpperHalf, which serves
// the opposite direction.
int upperHalfCode(char32_t u) {
  // Cyrillic letters are contiguous; everything else is a short search.
  if (u >= 0x0410 && u <= 0x043F) return 0x80 + static_cast<int>(u - 0x0410);
  if (u >= 0x0440 && u <= 0x044F) return 0xE0 + static_cast<int>(u - 0x0440);
  // The index is the code minus 0x80, so the two loops cover 0xB0-0xDF and 0xF0-0xFF, just what
  // the letter ranges leave out.
  for (int i = 0x30; i < 0x60; ++i)
    if (kUpperHalf[i] == u) return 0x80 + i;
  for (int i = 0x70; i < 0x80; ++i)
    if (kUpperHalf[i] == u) return 0x80 + i;
  return -1;
}

// Three bytes are the longest form written: U+2116 becomes E2 84 96.
void appendUtf8(std::string& out, char32_t u) {
  if (u < 0x80) {
    out += static_cast<char>(u);
  } else if (u < 0x800) {
    out += static_cast<char>(0xC0 | (u >> 6));
    out += static_cast<char>(0x80 | (u & 0x3F));
  } else {
    // Every character of the page lies in the basic multilingual plane.
    out += static_cast<char>(0xE0 | (u >> 12));
    out += static_cast<char>(0x80 | ((u >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (u & 0x3F));
  }
}

}  // namespace

// The lead byte is consumed before any test, so a caller's loop moves on even after -1.
// Continuation bytes are walked with a separate index, and pos takes it over only once the whole
// sequence has passed.
std::int32_t decodeUtf8(std::string_view text, std::size_t& pos) {
  const auto lead = static_cast<unsigned char>(text[pos++]);
  if (lead < 0x80) return lead;
  int extra;
  char32_t value;
  char32_t minimum;
  // 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII.
  if (lead >= 0xC2 && lead <= 0xDF) {
    extra = 1, value = lead & 0x1F, minimum = 0x80;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    extra = 2, value = lead & 0x0F, minimum = 0x800;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    extra = 3, value = lead & 0x07, minimum = 0x10000;
  } else {
    return -1;
  }
  std::size_t p = pos;
  for (int i = 0; i < extra; ++i, ++p) {
    if (p >= text.size()) return -1;
    const auto c = static_cast<unsigned char>(text[p]);
    if ((c & 0xC0) != 0x80) return -1;
    value = (value << 6) | (c & 0x3F);
  }
  // The minimum catches the longer overlong forms: E0 80 80 decodes to 0, below 0x800.
  if (value < minimum || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return -1;
  pos = p;
  return static_cast<std::int32_t>(value);
}

// Two offsets, since the lower case lies in two blocks: 160-175 fold to 128-143, and 224-239 to
// 144-159.
unsigned char foldUpper(unsigned char c) {
  if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
  if (c >= 160 && c <= 175) return static_cast<unsigned char>(c - 32);
  if (c >= 224 && c <= 239) return static_cast<unsigned char>(c - 80);
  return c;
}

bool isNameLetter(unsigned char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= 128 && c <= 175) ||
         (c >= 224 && c <= 239) || c == '&' || c == '_';
}

bool isNameCharacter(unsigned char c) {
  return isNameLetter(c) || (c >= '0' && c <= '9') || c == '\'' || c == '"';
}

// Characters past the sixth never count, so "COUNTER" and "COUNTED" are the same name.
bool SameName(std::string_view a, std::string_view b) {
  constexpr std::size_t kNameLength = 6;
  for (std::size_t i = 0; i < kNameLength; ++i) {
    const auto ca = i < a.size() ? static_cast<unsigned char>(a[i]) : ' ';
    const auto cb = i < b.size() ? static_cast<unsigned char>(b[i]) : ' ';
    if (foldUpper(ca) != foldUpper(cb)) return false;
  }
  return true;
}

char32_t cp866ToUnicode(unsigned char c) {
  if (c < 0x20) return kControlGlyphs[c];
  if (c < 0x7F) return c;
  if (c == 0x7F) return kHouse;
  return kUpperHalf[c - 0x80];
}

int unicodeToCp866(char32_t u) {
  if (u < 0x80) return static_cast<int>(u);
  if (u == kHouse) return 0x7F;
  // Starts at 1 because U+0000 has already returned as ASCII. Code 1 is thus reached from both
  // U+0001 and U+263A.
  for (int i = 1; i < 0x20; ++i)
    if (kControlGlyphs[i] == u) return i;
  return upperHalfCode(u);
}

// Control pictures are not searched here, so U+263A becomes '?'. A sequence cut short gives one
// '?' per byte: E2 84 at the end yields two.
std::string utf8ToCp866(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  std::size_t pos = 0;
  while (pos < utf8.size()) {
    const std::int32_t u = decodeUtf8(utf8, pos);
    int code = -1;
    if (u >= 0 && u < 0x80)
      code = u;
    else if (u >= 0x80)
      code = upperHalfCode(static_cast<char32_t>(u));
    out += code < 0 ? '?' : static_cast<char>(code);
  }
  return out;
}

std::string cp866ToUtf8(std::string_view cp866) {
  std::string out;
  out.reserve(cp866.size() * 2);
  for (const char ch : cp866) {
    const auto c = static_cast<unsigned char>(ch);
    appendUtf8(out, c < 0x80 ? char32_t{c} : kUpperHalf[c - 0x80]);
  }
  return out;
}

}  // namespace velmo
