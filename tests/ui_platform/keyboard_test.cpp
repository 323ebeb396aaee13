// Key codes as the BIOS reports them.
#include "ui/platform/keyboard.h"

#include <gtest/gtest.h>

namespace velmo {
namespace {

// Checks parseKeyStroke against a table of key names and the codes expected for them, then checks
// that malformed names give no result. In each table row the low byte of the code equals the
// character, and keys without a character have 0 there.
TEST(Keyboard, KeyNamesGiveBiosCodes) {
  struct Case {
    const char* name;
    std::uint16_t code;
    std::uint8_t charCode;
  };
  // Codes from the PC BIOS keyboard table.
  const Case cases[] = {
      {"F1", 0x3B00, 0},         {"F10", 0x4400, 0},        {"F11", 0x8500, 0},
      {"F12", 0x8600, 0},        {"Shift+F1", 0x5400, 0},   {"Ctrl+F9", 0x6600, 0},
      {"Alt+F10", 0x7100, 0},    {"Alt+F3", 0x6A00, 0},     {"Alt+x", 0x2D00, 0},
      {"Alt+X", 0x2D00, 0},      {"Alt+1", 0x7800, 0},      {"Ctrl+a", 0x1E01, 1},
      {"Ctrl+Y", 0x1519, 0x19},  {"Enter", 0x1C0D, 0x0D},   {"Esc", 0x011B, 0x1B},
      {"Tab", 0x0F09, 0x09},     {"Shift+Tab", 0x0F00, 0},  {"Backspace", 0x0E08, 0x08},
      {"Up", 0x4800, 0},         {"Down", 0x5000, 0},       {"Left", 0x4B00, 0},
      {"Right", 0x4D00, 0},      {"Home", 0x4700, 0},       {"End", 0x4F00, 0},
      {"PgUp", 0x4900, 0},       {"PgDn", 0x5100, 0},       {"Ctrl+PgDn", 0x7600, 0},
      {"Ins", 0x5200, 0},        {"Del", 0x5300, 0},        {"Shift+Del", 0x0700, 0},
      {"Ctrl+Ins", 0x0400, 0},   {"Ctrl+Left", 0x7300, 0},  {"a", 0x1E61, 'a'},
      {"A", 0x1E41, 'A'},        {"?", 0x353F, '?'},        {"Space", 0x3920, ' '},
      {"Grey+", 0x4E2B, '+'},    {"grey-", 0x4A2D, '-'},    {"Grey*", 0x372A, '*'},
      {"+", 0x0D2B, '+'},        {"-", 0x0C2D, '-'},  // the main keys' characters
  };
  for (const Case& c : cases) {
    const auto stroke = parseKeyStroke(c.name);
    // Both the stroke and the event inside it must be present before the lines below dereference
    // them; a failure here ends the whole test.
    ASSERT_TRUE(stroke && stroke->event) << c.name;
    EXPECT_EQ(stroke->event->code, c.code) << c.name;
    EXPECT_EQ(stroke->event->charCode, c.charCode) << c.name;
  }
  EXPECT_EQ(key::kAltF10, 0x7100);
  EXPECT_EQ(key::kF12, 0x8600);
  // The constexpr-style helpers must agree with the parsed names: P is letter 16, so Ctrl+P has
  // the low byte 0x10 under scan code 0x19.
  EXPECT_EQ(key::altLetter('X'), 0x2D00);
  EXPECT_EQ(key::ctrlLetter('P'), 0x1910);
}

TEST(Keyboard, UnknownNamesAreRefused) {
  // Covers an empty name, function keys outside F1 to F12, a modifier with no key, an unknown
  // modifier, a word that names no key and a lone non-ASCII byte.
  for (const char* name : {"", "F0", "F13", "Alt+", "Hyper+A", "Shift+", "xyz", "\x80"}) {
    EXPECT_FALSE(parseKeyStroke(name)) << name;
  }
}

}  // namespace
}  // namespace velmo
