// The Shift-tap toggle, the transcoding of keys and the hot-key letters.
#include <gtest/gtest.h>

#include <vector>

#include "app/keyboard_transcoder.h"
#include "model/core/cp866.h"

namespace velmo {
namespace {

// Turns one character written in UTF-8 into its CP866 byte. The size check catches a literal that
// is longer than one character.
unsigned char cp(const char* utf8) {
  std::string text = utf8ToCp866(utf8);
  EXPECT_EQ(text.size(), 1u) << utf8;
  return static_cast<unsigned char>(text[0]);
}

TEST(KeyboardTranscoder, TablesHaveTheirLengthsAndStayInOnePlace) {
  const TranscoderTables& tables = transcoderTables();
  EXPECT_EQ(tables.latinRow.size(), 64u);
  EXPECT_EQ(tables.cyrillicRow.size(), 64u);
  // One entry for each printable character from '!' (33) to '~' (126): 126 - 33 + 1 = 94.
  EXPECT_EQ(tables.transcoding.size(), 94u);
  // A second call gives the same object, so references to the tables may be kept.
  EXPECT_EQ(&transcoderTables(), &tables);
}

TEST(KeyboardTranscoder, TranscodesCharacters) {
  struct Row {
    char key;
    const char* expected;
  };
  // The examples the layout is known by, and the ends of the table.
  const Row rows[] = {{'q', "й"}, {'Q', "Й"}, {'@', "\""}, {'A', "Ф"}, {'[', "х"}, {'`', "~"},
                      {'~', "~"}, {'!', "!"}, {'"', "Э"}, {'\'', "э"}, {';', "ж"}, {':', "Ж"},
                      {',', "б"}, {'.', "ю"}, {'<', "Б"}, {'>', "Ю"}, {'{', "Х"}, {'}', "Ъ"},
                      {'z', "я"}, {'m', "ь"}, {'/', "/"}, {'?', "?"}, {'\\', "\\"}, {'|', "|"}};
  // The result is compared as UTF-8, so that a failure prints a readable letter and not a CP866
  // byte.
  for (const Row& row : rows) {
    EXPECT_EQ(cp866ToUtf8(std::string(1, static_cast<char>(transcodeCharacter(
                  static_cast<unsigned char>(row.key))))),
              row.expected)
        << row.key;
  }
  // Space and 127 lie just outside the table's two ends and come back unchanged, as does a byte
  // that is already Cyrillic.
  EXPECT_EQ(transcodeCharacter(' '), ' ');
  EXPECT_EQ(transcodeCharacter(127), 127);
  EXPECT_EQ(transcodeCharacter(cp("й")), cp("й"));
}

TEST(KeyboardTranscoder, TranscodeKeyKeepsTheScanCode) {
  // The high byte is the scan code, the low byte the character: 0x1071 for q. Only the low byte
  // may change.
  const std::uint16_t q = 0x1000 | 'q';
  EXPECT_EQ(TranscodeKey(q, TranscoderMode::Internal, true), 0x1000 | cp("й"));
  EXPECT_EQ(TranscodeKey(q, TranscoderMode::Internal, false), q);
  // In External mode the key passes through even with Cyrillic input on.
  EXPECT_EQ(TranscodeKey(q, TranscoderMode::External, true), q);
  // The low byte of F1 is 0, so there is no character to transcode.
  const std::uint16_t f1 = 0x3B00;
  EXPECT_EQ(TranscodeKey(f1, TranscoderMode::Internal, true), f1);
}

// Feeds bytes and returns cyrillicInput after each.
std::vector<bool> feedAll(std::vector<std::uint8_t> bytes, bool cyrillic) {
  // A fresh toggle for each row, so a half-finished tap does not carry over into the next one. The
  // flag itself is changed by feed through its parameter.
  ShiftTapToggle toggle;
  std::vector<bool> states;
  for (std::uint8_t b : bytes) {
    toggle.feed(b, cyrillic);
    states.push_back(cyrillic);
  }
  return states;
}

TEST(KeyboardTranscoder, ShiftTapToggle) {
  // A release is the press code with the break bit added, as 0x1E and 0x9E for the A key.
  const std::uint8_t rightMake = kScanRightShift, rightBreak = kScanRightShift | kBreakBit;
  const std::uint8_t leftMake = kScanLeftShift, leftBreak = kScanLeftShift | kBreakBit;
  const std::uint8_t aMake = 0x1E, aBreak = 0x9E;
  struct Row {
    const char* what;
    std::vector<std::uint8_t> bytes;
    bool startCyrillic;
    std::vector<bool> after;
  };
  // A tap counts at the release, and only if no other key came since the press. After the break
  // prefix the Shift's own code is taken as its release, with or without the break bit; the last
  // entry of each "after" list is the state the row ends in.
  const Row rows[] = {
      {"tap right Shift", {rightMake, rightBreak}, false, {false, true}},
      {"tap left Shift back", {leftMake, leftBreak}, true, {true, false}},
      {"left Shift does not switch on", {leftMake, leftBreak}, false, {false, false}},
      {"right Shift does not switch off", {rightMake, rightBreak}, true, {true, true}},
      {"held with a key", {rightMake, aMake, aBreak, rightBreak}, false, {false, false, false, false}},
      {"typematic repeat", {rightMake, rightMake, rightMake, rightBreak}, false, {false, false, false, true}},
      {"break prefix then make", {rightMake, kBreakPrefix, rightMake}, false, {false, false, true}},
      {"break prefix then break", {rightMake, kBreakPrefix, rightBreak}, false, {false, false, true}},
      {"prefix then another key", {rightMake, kBreakPrefix, aMake, rightBreak}, false, {false, false, false, false}},
      {"break without make", {rightBreak}, false, {false}},
      {"two taps there and back", {rightMake, rightBreak, leftMake, leftBreak}, false, {false, true, true, false}},
      {"right then left in one press", {rightMake, leftMake, leftBreak}, false, {false, false, false}},
  };
  for (const Row& row : rows) EXPECT_EQ(feedAll(row.bytes, row.startCyrillic), row.after) << row.what;
}

TEST(KeyboardTranscoder, HotKeyLetters) {
  struct Row {
    const char* character;
    char letter;
  };
  // The letter is that of the key with Shift held: ю sits on the '.' key and gives '>', х on '['
  // and gives '{'. Latin letters become capitals and digits stay as they are.
  const Row rows[] = {{"Ф", 'A'}, {"ф", 'A'}, {"й", 'Q'}, {"Я", 'Z'}, {"ю", '>'}, {"х", '{'},
                      {"ж", ':'}, {"э", '"'}, {"р", 'H'}, {"п", 'G'}, {"a", 'A'}, {"x", 'X'},
                      {"7", '7'}};
  for (const Row& row : rows) {
    EXPECT_EQ(HotKeyLetter(static_cast<unsigned char>(utf8ToCp866(row.character)[0])),
              static_cast<unsigned char>(row.letter))
        << row.character;
  }
}

}  // namespace
}  // namespace velmo
