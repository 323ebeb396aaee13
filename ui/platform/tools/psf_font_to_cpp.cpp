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

#include "model/core/cp866.h"

namespace {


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
    const auto unicode =
        static_cast<std::uint32_t>(velmo::cp866ToUnicode(static_cast<unsigned char>(c)));
    if (findGlyph(font, unicode, g)) {
      rows = font.glyphs[g];
    } else if (c != 0) {
      std::fprintf(stderr, "psf_font_to_cpp: no glyph for code %d (U+%04X)\n", c, unicode);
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
