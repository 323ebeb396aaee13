// Build-time converter: reads an 8x8 PC Screen Font (PSF1 or PSF2, gzip
// compressed, with a Unicode table) and writes a C++ source holding the 256
// glyphs of code page 866, each looked up by its Unicode character.
//
// The font used is FullCyrSlav-VGA8 of Debian's console-setup-linux package
// (/usr/share/consolefonts/FullCyrSlav-VGA8.psf.gz). The package's copyright
// file says: "All console fonts are public domain by nature." Its 8x8 VGA
// glyphs cover code page 866 (Cyrillic, single and double box drawing, the
// pictures of codes 1-31) except the two pointers 16 and 17, which it has in
// their other Unicode form (see kAlternatives). Uni2-VGA8 covers as much but
// draws double box lines as single ones and has look-alike Greek and Latin
// glyphs in place of several Cyrillic capitals.
//
// Usage: psf_font_to_cpp FONT.psf.gz OUTPUT.cpp

#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace {

// Code page 866 to Unicode, including the pictures of codes 1-31 and 127.
constexpr std::uint16_t kCp866ToUnicode[256] = {
    0x0000, 0x263A, 0x263B, 0x2665, 0x2666, 0x2663, 0x2660, 0x2022,
    0x25D8, 0x25CB, 0x25D9, 0x2642, 0x2640, 0x266A, 0x266B, 0x263C,
    0x25BA, 0x25C4, 0x2195, 0x203C, 0x00B6, 0x00A7, 0x25AC, 0x21A8,
    0x2191, 0x2193, 0x2192, 0x2190, 0x221F, 0x2194, 0x25B2, 0x25BC,
    0x0020, 0x0021, 0x0022, 0x0023, 0x0024, 0x0025, 0x0026, 0x0027,
    0x0028, 0x0029, 0x002A, 0x002B, 0x002C, 0x002D, 0x002E, 0x002F,
    0x0030, 0x0031, 0x0032, 0x0033, 0x0034, 0x0035, 0x0036, 0x0037,
    0x0038, 0x0039, 0x003A, 0x003B, 0x003C, 0x003D, 0x003E, 0x003F,
    0x0040, 0x0041, 0x0042, 0x0043, 0x0044, 0x0045, 0x0046, 0x0047,
    0x0048, 0x0049, 0x004A, 0x004B, 0x004C, 0x004D, 0x004E, 0x004F,
    0x0050, 0x0051, 0x0052, 0x0053, 0x0054, 0x0055, 0x0056, 0x0057,
    0x0058, 0x0059, 0x005A, 0x005B, 0x005C, 0x005D, 0x005E, 0x005F,
    0x0060, 0x0061, 0x0062, 0x0063, 0x0064, 0x0065, 0x0066, 0x0067,
    0x0068, 0x0069, 0x006A, 0x006B, 0x006C, 0x006D, 0x006E, 0x006F,
    0x0070, 0x0071, 0x0072, 0x0073, 0x0074, 0x0075, 0x0076, 0x0077,
    0x0078, 0x0079, 0x007A, 0x007B, 0x007C, 0x007D, 0x007E, 0x2302,
    0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417,
    0x0418, 0x0419, 0x041A, 0x041B, 0x041C, 0x041D, 0x041E, 0x041F,
    0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427,
    0x0428, 0x0429, 0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F,
    0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436, 0x0437,
    0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x0440, 0x0441, 0x0442, 0x0443, 0x0444, 0x0445, 0x0446, 0x0447,
    0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F,
    0x0401, 0x0451, 0x0404, 0x0454, 0x0407, 0x0457, 0x040E, 0x045E,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x2116, 0x00A4, 0x25A0, 0x00A0,
};

// Unicode forms a font may use instead of the one in the table above.
const std::map<std::uint32_t, std::vector<std::uint32_t>> kAlternatives = {
    {0x25BA, {0x25B6, 0x25B8}},  // black right-pointing pointer / triangle
    {0x25C4, {0x25C0, 0x25C2}},  // black left-pointing pointer / triangle
    {0x00A0, {0x0020}},          // no-break space
    {0x2219, {0x00B7, 0x2022}},  // bullet operator
};

struct Font {
  int height = 0;
  int width = 0;
  std::vector<std::vector<std::uint8_t>> glyphs;
  std::map<std::uint32_t, std::size_t> glyphOf;  // Unicode -> glyph index
};

bool fail(const std::string& message) {
  std::fprintf(stderr, "psf_font_to_cpp: %s\n", message.c_str());
  return false;
}

bool readGzip(const char* path, std::vector<std::uint8_t>& data) {
  gzFile file = gzopen(path, "rb");
  if (file == nullptr) return fail(std::string("cannot open the font file ") + path);
  std::uint8_t buffer[65536];
  int n = 0;
  while ((n = gzread(file, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
  const bool ok = n == 0;
  gzclose(file);
  if (!ok) return fail(std::string("cannot read the font file ") + path);
  return true;
}

std::uint32_t le32(const std::vector<std::uint8_t>& d, std::size_t at) {
  return d[at] | d[at + 1] << 8 | d[at + 2] << 16 | static_cast<std::uint32_t>(d[at + 3]) << 24;
}

bool parsePsf1(const std::vector<std::uint8_t>& d, Font& font) {
  if (d.size() < 4) return fail("truncated PSF1 header");
  const int mode = d[2];
  font.height = d[3];
  font.width = 8;
  const std::size_t count = (mode & 1) ? 512 : 256;
  const std::size_t bytes = font.height;
  std::size_t at = 4;
  if (d.size() < at + count * bytes) return fail("truncated PSF1 glyphs");
  for (std::size_t g = 0; g < count; ++g, at += bytes) {
    font.glyphs.emplace_back(d.begin() + static_cast<long>(at),
                             d.begin() + static_cast<long>(at + bytes));
  }
  if ((mode & 6) == 0) return fail("the font has no Unicode table");
  for (std::size_t g = 0; g < count; ++g) {
    bool sequence = false;
    for (;;) {
      if (at + 2 > d.size()) return fail("truncated PSF1 Unicode table");
      const std::uint32_t u = d[at] | d[at + 1] << 8;
      at += 2;
      if (u == 0xFFFF) break;
      if (u == 0xFFFE) sequence = true;
      if (!sequence) font.glyphOf.emplace(u, g);
    }
  }
  return true;
}

bool parsePsf2(const std::vector<std::uint8_t>& d, Font& font) {
  if (d.size() < 32) return fail("truncated PSF2 header");
  const std::uint32_t headerSize = le32(d, 8);
  const std::uint32_t flags = le32(d, 12);
  const std::uint32_t count = le32(d, 16);
  const std::uint32_t bytes = le32(d, 20);
  font.height = static_cast<int>(le32(d, 24));
  font.width = static_cast<int>(le32(d, 28));
  if (count > 65536 || bytes > 4096) return fail("implausible PSF2 header");
  std::size_t at = headerSize;
  if (d.size() < at + std::size_t{count} * bytes) return fail("truncated PSF2 glyphs");
  for (std::uint32_t g = 0; g < count; ++g, at += bytes) {
    font.glyphs.emplace_back(d.begin() + static_cast<long>(at),
                             d.begin() + static_cast<long>(at + bytes));
  }
  if ((flags & 1) == 0) return fail("the font has no Unicode table");
  for (std::uint32_t g = 0; g < count; ++g) {
    bool sequence = false;
    while (at < d.size() && d[at] != 0xFF) {
      if (d[at] == 0xFE) {
        sequence = true;
        ++at;
        continue;
      }
      // One UTF-8 character.
      std::uint32_t u = d[at];
      int more = u >= 0xF0 ? 3 : u >= 0xE0 ? 2 : u >= 0xC0 ? 1 : 0;
      u &= more == 3 ? 0x07 : more == 2 ? 0x0F : more == 1 ? 0x1F : 0x7F;
      ++at;
      for (; more > 0 && at < d.size(); --more, ++at) u = u << 6 | (d[at] & 0x3F);
      if (!sequence) font.glyphOf.emplace(u, g);
    }
    if (at >= d.size()) return fail("truncated PSF2 Unicode table");
    ++at;
  }
  return true;
}

bool findGlyph(const Font& font, std::uint32_t u, std::size_t& glyph) {
  if (auto it = font.glyphOf.find(u); it != font.glyphOf.end()) {
    glyph = it->second;
    return true;
  }
  if (auto alt = kAlternatives.find(u); alt != kAlternatives.end()) {
    for (std::uint32_t v : alt->second) {
      if (auto it = font.glyphOf.find(v); it != font.glyphOf.end()) {
        glyph = it->second;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: psf_font_to_cpp FONT.psf.gz OUTPUT.cpp\n");
    return 2;
  }
  std::vector<std::uint8_t> data;
  if (!readGzip(argv[1], data)) return 1;
  Font font;
  bool parsed = false;
  if (data.size() >= 2 && data[0] == 0x36 && data[1] == 0x04) {
    parsed = parsePsf1(data, font);
  } else if (data.size() >= 4 && le32(data, 0) == 0x864AB572) {
    parsed = parsePsf2(data, font);
  } else {
    fail(std::string(argv[1]) + " is not a PSF font");
  }
  if (!parsed) return 1;
  if (font.width != 8 || font.height != 8) {
    fail("the font must have 8x8 glyphs");
    return 1;
  }

  std::string out =
      "// Generated at build time by psf_font_to_cpp from the console font\n"
      "// " + std::string(argv[1]) + "; do not edit.\n"
      "#include \"ui/platform/font.h\"\n\nnamespace velmo {\n\n"
      "extern const FontGlyphs kScreenFontGlyphs;\n"
      "const FontGlyphs kScreenFontGlyphs = {{\n";
  int missing = 0;
  for (int c = 0; c < 256; ++c) {
    std::size_t g = 0;
    std::vector<std::uint8_t> rows(8, 0);
    if (findGlyph(font, kCp866ToUnicode[c], g)) {
      rows = font.glyphs[g];
    } else if (c != 0) {
      std::fprintf(stderr, "psf_font_to_cpp: no glyph for code %d (U+%04X)\n", c,
                   kCp866ToUnicode[c]);
      ++missing;
    }
    char line[128];
    std::snprintf(line, sizeof line,
                  "    {{0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X, 0x%02X}},"
                  "  // %d\n",
                  rows[0], rows[1], rows[2], rows[3], rows[4], rows[5], rows[6], rows[7], c);
    out += line;
  }
  out += "}};\n\n}  // namespace velmo\n";
  if (missing > 0) {
    fail("the font does not cover code page 866");
    return 1;
  }

  const std::string temporary = std::string(argv[2]) + ".tmp";
  {
    std::ofstream file(temporary, std::ios::binary | std::ios::trunc);
    file << out;
    if (!file.flush()) {
      fail("cannot write " + temporary);
      return 1;
    }
  }
  if (std::rename(temporary.c_str(), argv[2]) != 0) {
    fail(std::string("cannot write ") + argv[2]);
    return 1;
  }
  return 0;
}
