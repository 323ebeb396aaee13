// Which encoding a text file is read in, what it becomes inside, and where
// a character without a code page 866 form stands.
#include "model/core/text_encoding.h"

#include <gtest/gtest.h>

#include <string>

#include "model/core/cp866.h"

namespace velmo {
namespace {

struct DecodeCase {
  const char* what;
  std::string bytes;
  TextEncoding encoding;
  std::string text;  // code page 866
};

TEST(TextEncoding, UTF8BeyondAsciiIsConvertedAndAnythingElseStaysAsItIs) {
  const std::string cp866 = utf8ToCp866("скорость = 1;");
  const DecodeCase cases[] = {
      {"ASCII", "x = 1;\r\n", TextEncoding::Cp866, "x = 1;\r\n"},
      {"UTF-8 Cyrillic", "скорость = 1;", TextEncoding::Utf8, cp866},
      {"code page 866 Cyrillic", cp866, TextEncoding::Cp866, cp866},
      {"byte-order mark and ASCII", "\xEF\xBB\xBFx;", TextEncoding::Utf8, "x;"},
      {"byte-order mark and Cyrillic", "\xEF\xBB\xBF" "ы;", TextEncoding::Utf8, "\xEB;"},
      // A truncated sequence at the end makes the whole file code page 866.
      {"broken UTF-8", "ы\xD0", TextEncoding::Cp866, "ы\xD0"},
      {"mark before code page 866", "\xEF\xBB\xBF\xAF", TextEncoding::Cp866, "\xEF\xBB\xBF\xAF"},
      {"box drawing", "╔═╗", TextEncoding::Utf8, "\xC9\xCD\xBB"},
  };
  for (const DecodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    const DecodedText decoded = decodeText(c.bytes);
    EXPECT_EQ(decoded.encoding, c.encoding);
    EXPECT_EQ(decoded.text, c.text);
    EXPECT_FALSE(decoded.firstUnmapped);
  }
}

// Lines end with CR LF, CR or LF; columns count characters, not bytes.
TEST(TextEncoding, AnUnmappedCharacterIsPlacedByLineAndCharacterColumn) {
  const DecodedText decoded = decodeText("a;\r\nb;\rc;\nмой € и ✓");
  ASSERT_TRUE(decoded.firstUnmapped);
  EXPECT_EQ(decoded.encoding, TextEncoding::Utf8);
  EXPECT_EQ(decoded.firstUnmapped->character, U'\u20AC');
  EXPECT_EQ(decoded.firstUnmapped->line, 3);
  EXPECT_EQ(decoded.firstUnmapped->column, 5);
  EXPECT_EQ(decoded.unmappedCount, 2u);
  EXPECT_EQ(decoded.text.substr(decoded.firstUnmapped->offset, 1), "?");
  EXPECT_EQ(cp866ToUtf8(decoded.text), "a;\r\nb;\rc;\nмой ? и ?");
}

TEST(TextEncoding, EncodingGoesBackToTheFileForm) {
  const std::string text = utf8ToCp866("Привет\r\n");
  EXPECT_EQ(encodeText(text, TextEncoding::Cp866), text);
  EXPECT_EQ(encodeText(text, TextEncoding::Utf8), "Привет\r\n");
  EXPECT_EQ(encodeText(text, TextEncoding::Utf8, true), "\xEF\xBB\xBFПривет\r\n");
  const std::string file = "\xEF\xBB\xBFМодель;";
  const DecodedText decoded = decodeText(file);
  EXPECT_EQ(encodeText(decoded.text, decoded.encoding, decoded.byteOrderMark), file);
  EXPECT_EQ(codePointName(U'\u20AC'), "U+20AC");
  EXPECT_EQ(codePointName(U'\U0001F600'), "U+1F600");
}

}  // namespace
}  // namespace velmo
